/*
 * Stores an unowned pointer to the application object; debug builds assert that it is set when
 * read.
 */
#include "Application.h"

namespace {
Application* g_app = nullptr;
}

Application* Application::instance()
{
    Q_ASSERT_X(g_app, "Application", "no application object installed");
    return g_app;
}

void Application::setInstance(Application* app)
{
    g_app = app;
}
