/*
 * Derives each stage's deck for the matching games: the pair count and picture list for the
 * picture game, the letter list for the letters game, and a doubled, shuffled deck of the chosen
 * values.
 */
#include "presentation/screens/games/MatchDeck.h"

#include <algorithm>
#include <random>

namespace MatchDeck {

int pairsForStage(int stage)
{
    // Stage 0 or below still gives 2 pairs, stage 5 gives 6, and stage 9 and later give 10.
    return std::clamp(stage + 1, 2, 10);
}

QStringList imagesForStage(int stage, const QStringList &loaded)
{
    if (loaded.isEmpty()) return {};
    QStringList out;
    const int pairs = pairsForStage(stage);
    // With three loaded pictures and five pairs, the values are loaded[0], [1], [2], [0], [1]; a
    // repeated value yields four equal cards, and any two of them match.
    for (int i = 0; i < pairs; ++i) out.append(loaded.at(i % loaded.size()));
    return out;
}

const QStringList &alphabet()
{
    static const QStringList letters{
        QStringLiteral("أ"), QStringLiteral("ب"), QStringLiteral("ت"), QStringLiteral("ث"), QStringLiteral("ج"),
        QStringLiteral("ح"), QStringLiteral("خ"), QStringLiteral("د"), QStringLiteral("ذ"), QStringLiteral("ر"),
        QStringLiteral("ز"), QStringLiteral("س"), QStringLiteral("ش"), QStringLiteral("ص"), QStringLiteral("ض"),
        QStringLiteral("ط"), QStringLiteral("ظ"), QStringLiteral("ع"), QStringLiteral("غ"), QStringLiteral("ف"),
        QStringLiteral("ق"), QStringLiteral("ك"), QStringLiteral("ل"), QStringLiteral("م"), QStringLiteral("ن"),
        QStringLiteral("ه"), QStringLiteral("و"), QStringLiteral("ي")};
    return letters;
}

QStringList lettersForStage(int stage)
{
    // Stage 1 gives the first two letters; stage 13 and later give the first fourteen.
    return alphabet().mid(0, std::clamp(stage + 1, 2, 14));
}

QStringList shuffledPairs(const QStringList &values)
{
    QStringList deck = values + values;
    // Each call seeds a new generator from random_device, so two deals of the same stage differ.
    std::random_device seed;
    std::mt19937 generator(seed());
    std::shuffle(deck.begin(), deck.end(), generator);
    return deck;
}

} // namespace MatchDeck
