#include "support/ui/PlayerTestSupport.h"

#include "presentation/screens/player/PlayerScreenBase.h"

QCoro::Task<> capture(QCoro::Task<QVariant> task, std::shared_ptr<PageResult> out)
{
    out->value = co_await task;
    out->done = true;
}

void PlayerTestSupport::useFakeControllers(std::shared_ptr<FakeVideoController> &fake, int &made)
{
    PlayerScreenBase::setControllerFactory(
        [&fake, &made](const QString &url, std::optional<AppVideoValue::Duration> start) {
            ++made;
            fake = std::make_shared<FakeVideoController>(url, start);
            return fake;
        });
}
