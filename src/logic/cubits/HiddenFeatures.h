#pragma once
#include "repository/models/TypeCategory.h"

#include <QString>
#include <QStringList>

struct SelectedChildState;

// What the current child may not reach. A profile's "hidden_features" names features; this is
// the one place that turns them into what a screen hides, so the hub, the favourites, the search
// and continue-watching all hide the same catalogues of the same child.
class HiddenFeatures final {
public:
    static inline const QString liveTv = QStringLiteral("live_tv");
    static inline const QString movies = QStringLiteral("movies");
    static inline const QString series = QStringLiteral("series");

    // The hidden features of the child in `state`; empty while no child is selected.
    static QStringList of(const SelectedChildState &state);
    // The same for the child of the running application's SelectedChildCubit, read afresh at
    // each call; empty when there is no child (or no holders, such as a screen shown alone).
    static QStringList current();
    static bool isHidden(const QString &feature);

    // The feature word of a catalogue kind.
    static QString featureOf(TypeCategory kind);
    // Whether the current child may not open the catalogue of `kind` (nor its items).
    static bool isCatalogueHidden(TypeCategory kind);
};
