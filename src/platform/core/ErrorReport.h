#pragma once
#include <QString>
#include <exception>

// The two error handlers of the process: toolkit errors (a view that fails to build or paint)
// and any other uncaught error. Both write one debug-log line and let the application go on.
namespace ErrorReport {
inline constexpr const char *toolkitPrefix = "Toolkit error: ";
void toolkitError(const QString &text);
void uncaught(const QString &error);
void uncaught(std::exception_ptr error);
QString describe(std::exception_ptr error);
QString stackTrace();
} // namespace ErrorReport
