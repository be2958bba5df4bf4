#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Where the start road ends on a paired device: the TV hub, or the route a second launcher entry
// names on the command line ("/child-selection" or "/pin"), so that a family can open the child
// area directly. The device lock, when it is on, comes first and opens that route after.
namespace StartRoute {
// The routes a launcher may name.
QStringList accepted();
// "/tv" unless a launcher named another accepted route.
QString destination();
// Takes the command line without the program name: no argument keeps "/tv"; one accepted route
// is used; anything else is refused, the start stays as usual, and the one-line refusal is
// returned for standard error.
std::optional<QString> applyArguments(const QStringList &arguments);
// Back to "/tv" (tests).
void reset();
} // namespace StartRoute
