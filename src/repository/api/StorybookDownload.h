#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

// Downloads a storybook's PDF. The device token goes only to the backend's own origin (scheme,
// host and port of its base address); a book stored anywhere else is fetched without it. The
// download has the HTTP layer's time limits and a size cap, and only http and https addresses
// are requested.
class StorybookDownload final {
public:
    static constexpr qint64 kMaxBytes = qint64(64) * 1024 * 1024;

    struct Result {
        QByteArray bytes;
        QString error; // empty on success

        bool ok() const { return error.isEmpty(); }
    };

    static QCoro::Task<Result> fetch(QString address);
    // Whether `url` lies on the backend's origin.
    static bool isBackendOrigin(const QUrl &url);
};
