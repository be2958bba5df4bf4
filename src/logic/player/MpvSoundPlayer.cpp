#include "logic/player/MpvSoundPlayer.h"

#include "logic/player/MpvEngine.h"
#include "logic/player/MpvLibrary.h"
#include "platform/core/DebugLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Asset names come from the code, but a name is still never allowed to leave the sound folder.
bool isPlainSoundName(const QString &asset)
{
    static const QRegularExpression pattern(QStringLiteral("^sounds/[A-Za-z0-9_-]+\\.(mp3|wav|ogg)$"));
    return pattern.match(asset).hasMatch();
}

QString defaultCacheDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/sounds");
}

// What a screen holds: a share of the one player the screens alive at a time use.
class SharedSoundPlayer final : public SoundPlayer {
public:
    explicit SharedSoundPlayer(std::shared_ptr<MpvSoundPlayer> player) : m_player(std::move(player)) {}
    void play(const QString &asset) override { m_player->play(asset); }

private:
    std::shared_ptr<MpvSoundPlayer> m_player;
};

} // namespace

void MpvSoundPlayer::install()
{
    // A new screen is built before the one it replaces goes, so screens share one engine rather
    // than each starting its own (inside a key handler, at its first sound). It goes with the
    // last screen that holds it, never at static teardown.
    auto current = std::make_shared<std::weak_ptr<MpvSoundPlayer>>();
    SoundPlayer::setFactory([current]() -> std::unique_ptr<SoundPlayer> {
        std::shared_ptr<MpvSoundPlayer> player = current->lock();
        if (!player) {
            player = std::make_shared<MpvSoundPlayer>();
            *current = player;
        }
        return std::make_unique<SharedSoundPlayer>(std::move(player));
    });
}

MpvSoundPlayer::MpvSoundPlayer(QString sourceRoot, QString cacheDir, MpvProfile profile)
    : m_sourceRoot(std::move(sourceRoot))
    , m_cacheDir(cacheDir.isEmpty() ? defaultCacheDir() : std::move(cacheDir))
    , m_profile(std::move(profile))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleRelease);
    m_idle.callOnTimeout([this] {
        // The next play makes a new engine.
        m_engine.reset();
    });
    QObject::connect(&m_preload, &QFutureWatcherBase::finished, &m_idle, [this] {
        const QString file = std::exchange(m_waiting, {});
        if (!file.isEmpty()) start(file);
    });
}

MpvSoundPlayer::~MpvSoundPlayer() = default;

QString MpvSoundPlayer::cachedFile(const QString &asset) const
{
    if (!isPlainSoundName(asset)) return {};
    QFile source(m_sourceRoot + QLatin1Char('/') + asset);
    if (!source.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = source.readAll();

    const QString target = m_cacheDir + QLatin1Char('/') + asset.section(QLatin1Char('/'), -1);
    QFile existing(target);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
        return target;
    existing.close();

    QDir().mkpath(m_cacheDir);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) return {};
    return target;
}

void MpvSoundPlayer::play(const QString &asset)
{
    // Copied once per player; later plays of the same sound reuse the copy.
    QString file = m_copies.value(asset);
    if (file.isEmpty() || !QFile::exists(file)) {
        file = cachedFile(asset);
        if (!file.isEmpty()) m_copies.insert(asset, file);
    }
    if (file.isEmpty()) {
        debugLog(QStringLiteral("Sound not playable: ") + asset);
        return;
    }
    m_idle.stop();
    if (!m_engine && !MpvLibrary::isLoaded()) {
        m_waiting = file;
        if (!m_preload.isRunning()) m_preload.setFuture(MpvLibrary::preload());
        return;
    }
    start(file);
}

void MpvSoundPlayer::start(const QString &file)
{
    if (!m_engine) {
        m_engine = std::make_unique<MpvEngine>(m_profile);
        if (!m_engine->isValid()) debugLog(QStringLiteral("Sound engine could not start: ") + m_engine->error());
        // A sound replaced by the next one ends too (stopped): only a sound that has played out
        // or failed starts the wait.
        QObject::connect(m_engine.get(), &MpvEngine::fileEnded, &m_idle, [this](int reason, int) {
            if (reason == MPV_END_FILE_REASON_EOF || reason == MPV_END_FILE_REASON_ERROR) m_idle.start();
        });
    }
    if (!m_engine->isValid()) return;
    m_engine->command({"loadfile", QFile::encodeName(file), "replace"});
}
