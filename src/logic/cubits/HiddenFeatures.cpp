/*
 * Turns the selected child's hidden_features list into checks per feature and per catalogue kind,
 * reading the registered SelectedChildCubit afresh at each call.
 */
#include "logic/cubits/HiddenFeatures.h"

#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"

QStringList HiddenFeatures::of(const SelectedChildState &state)
{
    return state.member ? QStringList(state.member->hiddenFeatures) : QStringList();
}

QStringList HiddenFeatures::current()
{
    SelectedChildCubit *cubit = holder<SelectedChildCubit>();
    return cubit ? of(*cubit->state()) : QStringList();
}

bool HiddenFeatures::isHidden(const QString &feature) { return current().contains(feature); }

QString HiddenFeatures::featureOf(TypeCategory kind)
{
    switch (kind) {
    case TypeCategory::live: return liveTv;
    case TypeCategory::movies: return movies;
    case TypeCategory::series: return series;
    }
    // Only a value outside the three enumerators gets here. The empty word is then looked up as it
    // is.
    return QString();
}

bool HiddenFeatures::isCatalogueHidden(TypeCategory kind) { return isHidden(featureOf(kind)); }
