#include "platform/core/ProcessMemory.h"

#include <QFile>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The "VmFlags" line of the mapping holding `address`, from /proc/self/smaps.
QByteArray flagsOfMappingAt(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        const int colon = line.indexOf(':');
        // A mapping's own line ("start-end perms ..."); field lines start with "Name:".
        if (dash > 0 && space > dash && (colon < 0 || colon > space)) {
            bool okStart = false;
            bool okEnd = false;
            const auto start = line.left(dash).toULongLong(&okStart, 16);
            const auto end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            inside = okStart && okEnd && at >= start && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line;
        }
    }
    return {};
}

bool advisedAt(const void *address)
{
    return flagsOfMappingAt(address).split(' ').contains("hg");
}

} // namespace

class tst_ProcessMemory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void largeBlocksAreAdvisedAsHugePages();
};

void tst_ProcessMemory::initTestCase()
{
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        QSKIP("this kernel has no transparent huge pages");
    ProcessMemory::configure();
    QVERIFY(ProcessMemory::advisesHugePages());
}

// What a reply body or a parser buffer gets: whole 2 MiB pages inside a large block are advised,
// however the block was made; small blocks are left alone.
void tst_ProcessMemory::largeBlocksAreAdvisedAsHugePages()
{
    constexpr size_t kMiB = 1024 * 1024;

    char *made = static_cast<char *>(std::malloc(16 * kMiB));
    QVERIFY(made);
    QVERIFY2(advisedAt(made + 8 * kMiB), flagsOfMappingAt(made + 8 * kMiB).constData());

    char *zeroed = static_cast<char *>(std::calloc(16, kMiB));
    QVERIFY(zeroed);
    QVERIFY(advisedAt(zeroed + 8 * kMiB));

    // Grown past 2 MiB from a small block, as a body without an announced length grows.
    char *grown = static_cast<char *>(std::malloc(512 * 1024));
    QVERIFY(grown);
    std::memset(grown, 1, 512 * 1024);
    grown = static_cast<char *>(std::realloc(grown, 24 * kMiB));
    QVERIFY(grown);
    QCOMPARE(grown[512 * 1024 - 1], char(1));
    QVERIFY(advisedAt(grown + 16 * kMiB));

    // Below 2 MiB nothing is advised, so small blocks keep 4 KiB pages.
    char *small = static_cast<char *>(std::malloc(1536 * 1024));
    QVERIFY(small);
    QVERIFY2(!advisedAt(small + 1024 * 1024), flagsOfMappingAt(small + 1024 * 1024).constData());

    std::free(made);
    std::free(zeroed);
    std::free(grown);
    std::free(small);
}

QTEST_GUILESS_MAIN(tst_ProcessMemory)
#include "tst_ProcessMemory.moc"
