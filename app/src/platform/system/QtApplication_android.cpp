/*
 * Describes the system by product name and kernel type alone, without a device model.
 */
#include "QtApplication.h"

QString QtApplication::osDescription() const
{
    return productAndKernel();
}
