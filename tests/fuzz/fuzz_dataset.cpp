// The check that an answer is a data set, on any bytes: none may end the program, and an
// answer taken as a data set has a data set's shape (537 or 538 lines, line 537 ended by
// its line end, within the size cap, the ticker asked for in line 237, no web page); the
// message for one that is not, told from the answer itself, ends nothing either.
#include "analysis/SSGData.h"
#include "online/LibraryDownloads.h"
#include "online/Readers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "taken as a data set: %s\n", what);
    std::abort();
}

// The lines of `text` split at `sep`, a line end after the last one not making a line.
QStringList linesOf(const QString& text, const QString& sep) {
    QStringList l = text.split(sep);
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

void checkShape(const QString& text, const QString& sep, const QString& asked) {
    if (text.size() > online::kDataSetMaxBytes) fail("over the size cap");
    if (text.contains(QLatin1String("<html"), Qt::CaseInsensitive) || text.contains(QLatin1String("<body"), Qt::CaseInsensitive))
        fail("a web page");
    const QStringList l = linesOf(text, sep);
    if (l.size() != 537 && l.size() != 538) fail("line count");
    if (text.count(sep) < 537) fail("line 537 not whole");
    if (l[236].trimmed().isEmpty()) fail("no ticker");
    if (!asked.isNull() && l[236].trimmed().compare(asked.trimmed(), Qt::CaseInsensitive) != 0) fail("another ticker");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace online;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    // Asked for any ticker, for the one the text names, and for one it does not.
    const QString named = text.split(QStringLiteral("\r\n")).value(236);
    for (const QString& asked : {QString(), named, QStringLiteral("ZZTOP")}) {
        if (ClassifySSGReply(text, asked) == SSGReply::DataSet) {
            checkShape(text, QStringLiteral("\r\n"), asked);
            const QStringList lines = SSGReplyLines(text);
            if (lines.size() != ssg::kLineCount + 2 || lines[237] != named || !lines[538].isEmpty()) fail("lines read");
            (void)MergeServiceLines(ssg::Parse(text), lines);
        }
        if (ClassifyLibrarySSGReply(text, asked) == SSGReply::DataSet) checkShape(text, ssg::SeparatorOf(text), asked);
    }
    (void)SSGReplyMessage(ClassifySSGReply(text), named, text);
    (void)LibrarySSGReplyMessage(ClassifyLibrarySSGReply(text, QStringLiteral("ZZTOP")), QStringLiteral("ZZTOP"), text);
    return 0;
}
