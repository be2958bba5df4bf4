#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

// A named container of the local key-value store: one JSON object kept whole in memory and
// saved as <folder>/<name>.gs with a backup <name>.bak. Writes change memory at once; all writes
// of one synchronous run of the UI thread lead to exactly one save, and saves of one container
// run one after another in the order they were scheduled. Each save replaces the data file whole
// (never rewrites it in place); the backup follows on a worker thread with the newest save only.
class KeyValueStore final : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    ~KeyValueStore() override;

    // Name of the default container.
    static constexpr const char *defaultName = "app";

    // Loads the container (recovering from the backup when the data file is damaged) and keeps it
    // for the life of the process. Opening an open name returns the same container.
    static QCoro::Task<KeyValueStore *> open(const QString &name);
    // An already opened container, or nullptr.
    static KeyValueStore *get(const QString &name);
    static KeyValueStore *app() { return get(QString::fromLatin1(defaultName)); }

    // Folder of the container files: the user's documents folder unless a test sets another.
    static QString folder();
    static void setFolder(const QString &path);
    // Writes pending saves, then forgets every open container (tests only: the next open reads
    // the files again).
    static void closeAllForTests();

    QString name() const;
    QString dataFilePath() const;
    QString backupFilePath() const;

    // The value in memory; a JSON null when the key is absent.
    Json read(const QString &key) const;
    bool contains(const QString &key) const;
    // Text value or an empty optional when absent or not a text.
    std::optional<QString> readText(const QString &key) const;
    void write(const QString &key, Json value);
    void remove(const QString &key);
    const Json &content() const;

    // Protected texts: encrypted for the current user before they are stored. False (and nothing
    // written) when protection fails.
    bool writeProtected(const QString &key, const QString &plain);
    // The plain text; a stored plain (unprotected) text is returned as it is; empty when absent,
    // not a text, or when the protected form cannot be turned back.
    std::optional<QString> readProtected(const QString &key) const;

    // Completes once every save scheduled so far has reached the data file.
    QCoro::Task<> flush();
    // Number of saves written to the data file so far (tests watch coalescing with it).
    int saveCount() const;
    // Number of backups written so far.
    int backupCount() const;
    // Holds every backup write before it starts, until called again with false (tests only:
    // saves made meanwhile show what a slow disk does to the backups).
    static void pauseBackupsForTests(bool paused);

Q_SIGNALS:
    // After each save that reached the data file.
    void saved();

private:
    explicit KeyValueStore(const QString &name);
    void load();
    void scheduleSave();
    void saveNow();

    struct Private;
    std::unique_ptr<Private> d;
};
