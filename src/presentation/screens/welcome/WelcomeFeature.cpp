/*
 * Holds the fixed table of four home features and turns a child's hidden-feature words into
 * feature numbers. all() builds the list once on first use. Pointers returned by byNumber point
 * into that static list and stay valid for the program's run.
 */
#include "presentation/screens/welcome/WelcomeFeature.h"

#include "logic/cubits/HiddenFeatures.h"
#include "presentation/Routes.h"
#include "presentation/theme/MyThemApp.h"

#include <QHash>

const QList<WelcomeFeature> &WelcomeFeature::all()
{
    static const QList<WelcomeFeature> features{
        {1, QStringLiteral("tv"), 0xf26c, FaIcon::Style::Solid, MyThemApp::kFeatureTv, QString::fromLatin1(Routes::tv)},
        {2, QStringLiteral("comics"), 0xf02d, FaIcon::Style::Solid, MyThemApp::kFeatureComics,
         QString::fromLatin1(Routes::comics)},
        {3, QStringLiteral("games"), 0xf12e, FaIcon::Style::Solid, MyThemApp::kFeatureGames,
         QString::fromLatin1(Routes::games)},
        {4, QStringLiteral("youtube"), 0xf167, FaIcon::Style::Brands, MyThemApp::kFeatureYoutube,
         QString::fromLatin1(Routes::youtube)},
    };
    return features;
}

const WelcomeFeature *WelcomeFeature::byNumber(int number)
{
    for (const WelcomeFeature &f : all())
        if (f.number == number) return &f;
    return nullptr;
}

QSet<int> WelcomeFeature::hiddenNumbers(const QStringList &hiddenFeatures)
{
    // The TV words map to 1 only so that they count as known words. The loop skips 1, because TV
    // is decided by the three-word check below.
    static const QHash<QString, int> map{
        {HiddenFeatures::liveTv, 1}, {HiddenFeatures::movies, 1}, {HiddenFeatures::series, 1},
        {QStringLiteral("comics"), 2}, {QStringLiteral("games"), 3}, {QStringLiteral("youtube"), 4},
    };
    QSet<int> hidden;
    if (hiddenFeatures.contains(HiddenFeatures::liveTv) && hiddenFeatures.contains(HiddenFeatures::movies)
        && hiddenFeatures.contains(HiddenFeatures::series))
        hidden.insert(1);
    for (const QString &word : hiddenFeatures) {
        const int number = map.value(word, 0);
        // Unknown words get 0 from value() and are skipped; repeated words collapse in the set.
        if (number >= 2) hidden.insert(number);
    }
    return hidden;
}

QList<int> WelcomeFeature::visibleNumbers(const QSet<int> &hidden)
{
    QList<int> visible;
    // The order follows all(), so hiding 2 gives [1, 3, 4].
    for (const WelcomeFeature &f : all())
        if (!hidden.contains(f.number)) visible << f.number;
    return visible;
}
