#include "displaycheck.h"

#include <QtGlobal>

namespace DisplayCheck
{
QString missingDisplay()
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    return QStringLiteral("no graphical display (DISPLAY is not set)");
}
} // namespace DisplayCheck
