#include "platform/core/ProcessMemory.h"

#include <QFile>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    QByteArray flags; // its "VmFlags" line
    long hugeKb = 0; // its "AnonHugePages" line: the part of it in huge pages
};

// The mapping holding `address`, from /proc/self/smaps.
Mapping mappingAt(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    Mapping found;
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
            if (inside)
                found = {start, end, {}};
        } else if (inside && line.startsWith("AnonHugePages:")) {
            found.hugeKb = line.mid(14).trimmed().split(' ').value(0).toLong();
        } else if (inside && line.startsWith("VmFlags:")) {
            found.flags = line;
            return found;
        }
    }
    return {};
}

QByteArray flagsOfMappingAt(const void *address)
{
    return mappingAt(address).flags;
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
    void largeBlocksStartInAHugePage();
};

void tst_ProcessMemory::initTestCase()
{
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        QSKIP("this kernel has no transparent huge pages");
    ProcessMemory::configure();
    QVERIFY(ProcessMemory::advisesHugePages());
}

// What a reply body or a parser buffer gets: a large block's own mapping is advised, however the
// block was made, and stays one mapping (so growing it moves its pages instead of copying them);
// small blocks are left alone.
void tst_ProcessMemory::largeBlocksAreAdvisedAsHugePages()
{
    constexpr size_t kMiB = 1024 * 1024;

    char *made = static_cast<char *>(std::malloc(16 * kMiB));
    QVERIFY(made);
    QVERIFY2(advisedAt(made + 8 * kMiB), flagsOfMappingAt(made + 8 * kMiB).constData());
    const Mapping whole = mappingAt(made + 8 * kMiB);
    QVERIFY(whole.start <= reinterpret_cast<std::uintptr_t>(made));
    QVERIFY(whole.end >= reinterpret_cast<std::uintptr_t>(made + 16 * kMiB));
    // Whole huge pages only, which the kernel places on a huge page boundary: a mapping ending
    // inside a huge page has its ends faulted in 4 KiB at a time.
    QCOMPARE((whole.end - whole.start) % (2 * kMiB), std::uintptr_t(0));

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
    const Mapping grownWhole = mappingAt(grown + 16 * kMiB);
    QVERIFY(grownWhole.start <= reinterpret_cast<std::uintptr_t>(grown));
    QVERIFY(grownWhole.end >= reinterpret_cast<std::uintptr_t>(grown + 24 * kMiB));
    QCOMPARE((grownWhole.end - grownWhole.start) % (2 * kMiB), std::uintptr_t(0));

    // Below 2 MiB nothing is advised, so small blocks keep 4 KiB pages.
    char *small = static_cast<char *>(std::malloc(1536 * 1024));
    QVERIFY(small);
    QVERIFY2(!advisedAt(small + 1024 * 1024), flagsOfMappingAt(small + 1024 * 1024).constData());

    std::free(made);
    std::free(zeroed);
    std::free(grown);
    std::free(small);
}

// A body is written from its start: its first 2 MiB must be one huge page as well, not 512 small
// pages faulted one by one.
void tst_ProcessMemory::largeBlocksStartInAHugePage()
{
    constexpr size_t kMiB = 1024 * 1024;
    char *block = static_cast<char *>(std::malloc(16 * kMiB));
    QVERIFY(block);
    const Mapping mapping = mappingAt(block);
    QVERIFY(mapping.start);
    if (mapping.start % (2 * kMiB) != 0)
        QSKIP("this kernel does not place large mappings on a huge page boundary");
    const auto startOfMapping = reinterpret_cast<char *>(mapping.start);
    // A middle huge page, touched first, shows whether the kernel has huge pages to give now.
    std::memset(startOfMapping + 8 * kMiB, 1, 2 * kMiB);
    if (mappingAt(block).hugeKb < 2048)
        QSKIP("no huge page free at the moment");
    std::memset(block, 1, 2 * kMiB - (block - startOfMapping));

    QCOMPARE(mappingAt(block).hugeKb, 4096);
    std::free(block);
}

QTEST_GUILESS_MAIN(tst_ProcessMemory)
#include "tst_ProcessMemory.moc"
