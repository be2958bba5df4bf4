/*
 * Lets player code test for an activate key through Keys::isActivate without including the keys
 * header.
 */
#include "presentation/screens/player/SelectKey.h"

#include "platform/ui/Keys.h"

bool isSelectKey(const QKeyEvent *event) { return Keys::isActivate(event); }
