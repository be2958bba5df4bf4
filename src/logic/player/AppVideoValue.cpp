/*
 * Produces a new snapshot from an existing one plus a set of optional replacements, leaving the
 * original untouched.
 */
#include "logic/player/AppVideoValue.h"

AppVideoValue AppVideoValue::copyWith(const Changes &changes) const
{
    // Starting from a full copy means any field left empty in Changes keeps its current value.
    AppVideoValue next = *this;
    if (changes.isPlaying) next.isPlaying = *changes.isPlaying;
    if (changes.isInitialized) next.isInitialized = *changes.isInitialized;
    if (changes.isBuffering) next.isBuffering = *changes.isBuffering;
    if (changes.position) next.position = *changes.position;
    if (changes.duration) next.duration = *changes.duration;
    if (changes.subtitleText) next.subtitleText = *changes.subtitleText;
    if (changes.tracksRevision) next.tracksRevision = *changes.tracksRevision;
    return next;
}
