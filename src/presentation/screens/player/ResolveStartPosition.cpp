#include "presentation/screens/player/ResolveStartPosition.h"

#include "platform/ui/Navigator.h"
#include "presentation/screens/player/ResumeChoiceDialog.h"

#include <QPointer>
#include <cmath>

QCoro::Task<std::optional<double>> resolveStartPosition(QWidget *context, QList<WatchingModel> entries, QString id)
{
    QPointer<QWidget> screen(context);
    const auto it = std::find_if(entries.cbegin(), entries.cend(),
                                 [&id](const WatchingModel &entry) { return entry.streamId == id; });
    if (it == entries.cend()) co_return std::nullopt;
    const double saved = it->sliderValue;
    // Nothing to continue from; a value that is no number of seconds at all counts the same.
    if (!std::isfinite(saved) || saved <= 0) co_return std::nullopt;
    // A screen that is gone, or no longer on a navigator, has nowhere to ask.
    if (!screen || !Navigator::of(screen)) co_return std::nullopt;
    const std::optional<bool> resume = co_await ResumeChoiceDialog::ask(screen);
    if (resume.value_or(false)) co_return saved;
    co_return std::nullopt;
}
