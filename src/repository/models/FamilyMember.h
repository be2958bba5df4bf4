/*
 * Holds one child profile as FamilyMember::fromJson fills it. Nested content such as games,
 * stories, YouTube channels, motivation and the prayer reminder is optional. adhkarReminders is
 * always present but may hold no slots, and equality compares every member.
 */
#pragma once
#include "repository/models/AdhkarReminders.h"
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"
#include "repository/models/KidGame.h"
#include "repository/models/KidStory.h"
#include "repository/models/KidYoutubeChannel.h"
#include "repository/models/MotivationSummary.h"
#include "repository/models/PrayerReminder.h"

#include <QList>
#include <QString>
#include <optional>

// One child profile with its settings, rewards and enabled content.
class FamilyMember final {
public:
    qint64 id = 0;
    QString name;
    std::optional<QString> avatarUrl;
    bool hasPin = false;
    // Matches the fallback of true that fromJson gives flag for can_close_app.
    bool canCloseApp = true;
    std::optional<QString> uiLanguage;
    QList<QString> hiddenFeatures;
    std::optional<qint64> sessionSecondsRemaining;
    std::optional<QString> blockedMessage;
    std::optional<QString> birthdate;
    std::optional<MotivationSummary> motivation;
    std::optional<QList<KidGame>> games;
    std::optional<QList<KidStory>> stories;
    std::optional<QList<KidYoutubeChannel>> youtubeChannels;
    AdhkarReminders adhkarReminders;
    std::optional<PrayerReminder> prayerReminder;

    static JsonResult<FamilyMember> fromJson(JsonReaders::Element value);

    bool operator==(const FamilyMember &) const = default;
};
