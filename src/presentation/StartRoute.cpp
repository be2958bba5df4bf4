/*
 * Keeps the start choice in two function-local statics shared by every call: the chosen route,
 * which starts as "/tv", and whether the start road has ended. applyArguments resets both, then
 * takes a single argument only when accepted() contains it. finishStartRoad hands out the chosen
 * route once and "/tv" after that.
 */
#include "presentation/StartRoute.h"

#include "presentation/Routes.h"

#include <utility>

namespace {
QString &chosen()
{
    static QString route = QString::fromLatin1(Routes::tv);
    return route;
}

bool &roadFinished()
{
    static bool finished = false;
    return finished;
}
} // namespace

namespace StartRoute {

QStringList accepted() { return {QString::fromLatin1(Routes::childSelection), QString::fromLatin1(Routes::pin)}; }

QString destination() { return chosen(); }

QString finishStartRoad()
{
    // std::exchange sets the flag and returns its old value. With "/pin" chosen, the first call
    // returns "/pin" and every later call returns "/tv" until reset().
    if (std::exchange(roadFinished(), true)) return QString::fromLatin1(Routes::tv);
    return chosen();
}

void reset()
{
    chosen() = QString::fromLatin1(Routes::tv);
    roadFinished() = false;
}

std::optional<QString> applyArguments(const QStringList &arguments)
{
    reset();
    if (arguments.isEmpty()) return std::nullopt;
    // Two arguments are refused even when both are accepted routes.
    if (arguments.size() == 1 && accepted().contains(arguments.first())) {
        chosen() = arguments.first();
        return std::nullopt;
    }
    // The argument is shown as it came, but never more than one line of it.
    QString given = arguments.join(QLatin1Char(' '));
    given.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (given.size() > 200) given = given.left(200) + QStringLiteral("...");
    return QStringLiteral("zelka-kids: ignoring \"%1\": the only start routes are %2; starting as usual")
        .arg(given, accepted().join(QStringLiteral(" and ")));
}

} // namespace StartRoute
