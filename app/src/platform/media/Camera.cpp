/*
 * Holds the one installed camera as a plain, unowned pointer.
 */
#include "Camera.h"

namespace {
Camera* g_camera = nullptr;
}

Camera* Camera::instance()
{
    return g_camera;
}

void Camera::setInstance(Camera* camera)
{
    g_camera = camera;
}
