#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What each stage of the matching games deals. A card shows a value (a picture's address or a
// letter); two cards match when their values are equal.
namespace MatchDeck {
// Stage 1 has two pairs, each later stage one more, up to ten.
int pairsForStage(int stage);
// The pictures of a stage's pairs: pair i shows loaded[i mod n], so pictures repeat when fewer
// loaded than pairs. Empty when nothing loaded.
QStringList imagesForStage(int stage, const QStringList &loaded);
// The 28 letters in their order.
const QStringList &alphabet();
// The first stage + 1 letters, at least 2 and at most 14.
QStringList lettersForStage(int stage);
// The values followed by the same values again, shuffled uniformly by a fresh unseeded generator.
QStringList shuffledPairs(const QStringList &values);
} // namespace MatchDeck
