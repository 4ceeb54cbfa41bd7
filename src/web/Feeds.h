#pragma once
// News feeds (RSS 2.0): reading a feed's text into its channel title and items, and the
// item page the news reader shows. Feed text is outside text: it is turned into plain,
// escaped text before it goes into a page, so a feed cannot put mark-up or scripts there.

#include <QDate>
#include <QString>
#include <QVector>

namespace feeds {

struct Item {
    bool hasTitle = false;
    QString title;                 // as the feed has it (entities decoded by the XML reader)
    bool hasContent = false;       // content:encoded
    QString content;
    bool hasDescription = false;
    QString description;
    bool hasLink = false;
    QString link;
};

struct Feed {
    QString title;                 // rss/channel/title
    QVector<Item> items;           // rss/channel/item, every one, in feed order
};

enum class ParseResult { Ok, NoChannelTitle, Rejected };
// Reads a whole feed; on Rejected, error holds the XML reader's message.
ParseResult ParseFeed(const QByteArray& text, Feed& feed, QString& error);

// The row texts: the channel title without "Zacks Investment Research - ", and an item's
// title with its escaped apostrophes and leftover HTML entities decoded.
QString ChannelRowText(const QString& title);
QString HeadlineRowText(const QString& title);

// The body text an item page shows: content:encoded, else description, else empty.
QString ItemBody(const Item& item);
// The item page: the template with "$$$item$$$" and "$$$link$$$" filled (both escaped;
// the body's mark-up is reduced to its text) and the report-date footer appended.
QString ItemPage(const QString& itemTemplate, const Item& item, const QDate& today);

// Whether a link from a page may be handed to the desktop (web and mail addresses only).
bool IsDesktopLink(const QString& url);

// The seven commentary feeds, in the order they are read and listed.
QStringList FeedNames();
QString FeedURL(const QString& name);

}
