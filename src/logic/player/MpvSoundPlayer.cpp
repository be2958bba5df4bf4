#include "logic/player/MpvSoundPlayer.h"

#include "logic/player/MpvEngine.h"
#include "platform/core/DebugLog.h"

#include <QDir>
#include <QFile>
#include <QHash>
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

} // namespace

void MpvSoundPlayer::install()
{
    SoundPlayer::setFactory([] { return std::make_unique<MpvSoundPlayer>(); });
}

MpvSoundPlayer::MpvSoundPlayer(QString sourceRoot, QString cacheDir, MpvProfile profile)
    : m_sourceRoot(std::move(sourceRoot))
    , m_cacheDir(cacheDir.isEmpty() ? defaultCacheDir() : std::move(cacheDir))
    , m_profile(std::move(profile))
{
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
    // Copied once per process; later plays of the same sound reuse the copy.
    static QHash<QString, QString> copies;
    const QString key = m_sourceRoot + QLatin1Char('|') + m_cacheDir + QLatin1Char('|') + asset;
    QString file = copies.value(key);
    if (file.isEmpty() || !QFile::exists(file)) {
        file = cachedFile(asset);
        if (!file.isEmpty()) copies.insert(key, file);
    }
    if (file.isEmpty()) {
        debugLog(QStringLiteral("Sound not playable: ") + asset);
        return;
    }
    if (!m_engine) {
        m_engine = std::make_unique<MpvEngine>(m_profile);
        if (!m_engine->isValid()) debugLog(QStringLiteral("Sound engine could not start"));
    }
    if (!m_engine->isValid()) return;
    m_engine->command({"loadfile", QFile::encodeName(file), "replace"});
}
