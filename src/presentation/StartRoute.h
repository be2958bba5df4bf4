#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Where the start road ends on a paired device: the TV hub, or the route a second launcher entry
// names on the command line ("/child-selection" or "/pin"), so that a family can open the child
// area directly. The device lock or pairing, when the start road passes them, opens that route
// after; met later (the hub's back, a sign-out) they open "/tv" as always.
namespace StartRoute {
// The routes a launcher may name.
QStringList accepted();
// "/tv" unless a launcher named another accepted route.
QString destination();
// Where the splash, pairing or the device lock goes on to: `destination()` the first time, which
// ends the start road, and "/tv" from then on.
QString finishStartRoad();
// Takes the command line without the program name: no argument keeps "/tv"; one accepted route
// is used; anything else is refused, the start stays as usual, and the one-line refusal is
// returned for standard error.
std::optional<QString> applyArguments(const QStringList &arguments);
// Back to "/tv", on a start road not yet finished (tests).
void reset();
} // namespace StartRoute
