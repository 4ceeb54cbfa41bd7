/*
 * Turns RSS text into a Feed and prepares its strings for display. ParseFeed walks rss, channel
 * and item with one forward-only XML reader, handing each item to readItem. The row functions tidy
 * titles for lists, while ItemPage takes the body chosen by ItemBody, reduces it to escaped text
 * and fills a page template. Nothing here keeps state between calls.
 */
#include "web/Feeds.h"

#include "framework/Values.h"
#include "online/Hosts.h"

#include <QStringList>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QXmlStreamReader>

namespace feeds {
namespace {

const QString kContentNS = QStringLiteral("http://purl.org/rss/1.0/modules/content/");

// The text of an element, whatever mark-up or CDATA sections it holds.
QString elementText(QXmlStreamReader& r) {
    return r.readElementText(QXmlStreamReader::IncludeChildElements);
}

// Expects the reader to stand on the item's start tag and leaves it on the matching end tag, so
// the caller's loop goes on with the next sibling. Each branch must consume its whole element, or
// the loop would step into its children.
void readItem(QXmlStreamReader& r, Item& item) {
    while (r.readNextStartElement()) {
        const auto name = r.name();
        const bool content = name == QLatin1String("encoded")
            && (r.namespaceUri() == kContentNS || r.prefix() == QLatin1String("content"));
        // The first element of each kind counts; later ones are read past.
        if (name == QLatin1String("title") && r.namespaceUri().isEmpty() && !item.hasTitle) {
            item.hasTitle = true;
            item.title = elementText(r);
        } else if (content && !item.hasContent) {
            item.hasContent = true;
            item.content = elementText(r);
        } else if (name == QLatin1String("description") && !item.hasDescription) {
            item.hasDescription = true;
            item.description = elementText(r);
        } else if (name == QLatin1String("link") && r.namespaceUri().isEmpty() && !item.hasLink) {
            item.hasLink = true;
            item.link = elementText(r).trimmed();
        } else {
            r.skipCurrentElement();
        }
    }
}

}  // namespace

ParseResult ParseFeed(const QByteArray& text, Feed& feed, QString& error) {
    // Clears what the caller's feed held before, so items of an earlier read cannot mix with
    // these.
    feed = Feed{};
    QXmlStreamReader r(text);
    bool hasTitle = false;
    if (r.readNextStartElement()) {
        if (r.name() == QLatin1String("rss")) {
            while (r.readNextStartElement()) {
                if (r.name() != QLatin1String("channel")) {
                    r.skipCurrentElement();
                    continue;
                }
                while (r.readNextStartElement()) {
                    if (r.name() == QLatin1String("title") && r.namespaceUri().isEmpty() && !hasTitle) {
                        hasTitle = true;
                        feed.title = elementText(r);
                    } else if (r.name() == QLatin1String("item")) {
                        Item item;
                        readItem(r, item);
                        feed.items.append(std::move(item));
                    } else {
                        r.skipCurrentElement();
                    }
                }
            }
        }
    }
    // Read to the end: a text that is not well-formed XML anywhere is rejected whole.
    while (!r.atEnd() && !r.hasError()) r.readNext();
    // Items gathered before the error are dropped too. Empty text also ends here, as a premature
    // end of document.
    if (r.hasError()) {
        error = r.errorString();
        feed = Feed{};
        return ParseResult::Rejected;
    }
    // A well-formed document with another root, such as an XHTML page, gives NoChannelTitle. An
    // empty title element still counts as a title.
    return hasTitle ? ParseResult::Ok : ParseResult::NoChannelTitle;
}

QString ChannelRowText(const QString& title) {
    QString t = title;
    t.remove(QStringLiteral("Zacks Investment Research - "));
    return t;
}

QString HeadlineRowText(const QString& title) {
    QString t = title;
    // One HTML decode would leave &#39; visible, so this form is replaced first: Today&amp;#39;s
    // becomes Today's.
    t.replace(QStringLiteral("&amp;#39;"), QStringLiteral("'"));
    // Feeds often escape their titles twice; what is left is decoded once more as HTML.
    if (t.contains('&') || t.contains('<')) t = QTextDocumentFragment::fromHtml(t).toPlainText();
    // Line breaks and runs of spaces shrink to single spaces, which keeps a headline on one line.
    return t.simplified();
}

QString ItemBody(const Item& item) {
    // Presence decides, not length: an empty content element still wins over a filled description.
    if (item.hasContent) return item.content;
    if (item.hasDescription) return item.description;
    return {};
}

QString ItemPage(const QString& itemTemplate, const Item& item, const QDate& today) {
    // The body's mark-up is reduced to its text, then escaped: nothing of the feed is
    // read as mark-up by the page.
    const QString text = QTextDocumentFragment::fromHtml(ItemBody(item)).toPlainText().trimmed();
    // Escaping must come before the line breaks are put in, or the break tags would be escaped and
    // shown as text.
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    body.replace(QChar(0x2029), QStringLiteral("<br>"));
    const QString link = IsDesktopLink(item.link) ? item.link.toHtmlEscaped() : QString();
    QString page = itemTemplate;
    page.replace(QStringLiteral("$$$item$$$"), body);
    page.replace(QStringLiteral("$$$link$$$"), link);
    page += QStringLiteral("<p><p><p><p>Report Date: ") + ShortDate(today) + QStringLiteral(" Using the Arbelo software");
    return page;
}

// The scheme alone decides. An address without one, such as a bare host name, is refused.
bool IsDesktopLink(const QString& url) {
    const QString scheme = QUrl(url, QUrl::TolerantMode).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

QStringList FeedNames() {
    return {QStringLiteral("AggressiveGrowth"), QStringLiteral("GrowthAndIncome"), QStringLiteral("Value"),
            QStringLiteral("Zacks1RankTopPerformers"), QStringLiteral("IndustryRankAnalysis"),
            QStringLiteral("IndustryOutlook"), QStringLiteral("BullOfTheDay")};
}

// The name goes into the path unescaped, so it must be URL-safe; Value gives an address ending in
// /commentary/Value/rss.
QString FeedURL(const QString& name) {
    return online::HostURL(QStringLiteral("web-zacks-feeds")) + QStringLiteral("/commentary/") + name
        + QStringLiteral("/rss");
}

}
