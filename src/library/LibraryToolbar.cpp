/*
 * Builds the library window's toolbar in its constructor: the icon size and font are set, the
 * items are added left to right through one helper, and a shared style then narrows the buttons.
 * The item pointers stay available to callers, while the window also finds items by position and
 * by name. Opening is a separate step that runs the window's callback at most once.
 */
#include "library/LibraryToolbar.h"

#include "app/Resources.h"

#include <QAction>
#include <QFont>
#include <QProxyStyle>
#include <QStyleOptionToolButton>

namespace {
// Tool buttons as wide as their caption and a small margin: the buttons' own sizing adds
// a blank either side of the caption, which the fifteen items cannot spare.
class TightToolButtons : public QProxyStyle {
public:
    // A widget does not take ownership of a style given to setStyle, so the parent set here is
    // what deletes it.
    explicit TightToolButtons(QObject* owner) { setParent(owner); }
    QSize sizeFromContents(ContentsType type, const QStyleOption* opt, const QSize& contents,
                           const QWidget* w) const override {
        QSize size = QProxyStyle::sizeFromContents(type, opt, contents, w);
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(opt);
        // Only buttons with the caption under the icon are narrowed; other contents keep the base
        // size. With a base width of 70 and a 3 pixel space, the result is 70 - 6 - 2 = 62. The
        // floor is the icon width plus 6, so 38 for 32 pixel icons, which keeps a short caption
        // from clipping its icon.
        if (type == CT_ToolButton && button && button->toolButtonStyle == Qt::ToolButtonTextUnderIcon)
            size.setWidth(qMax(button->iconSize.width() + 6,
                               size.width() - 2 * button->fontMetrics.horizontalAdvance(u' ') - 2));
        return size;
    }
};
}  // namespace

LibraryToolbar::LibraryToolbar(Window* w, const QString& name, int index) : Toolbar(w, name, index) {
    setIconSize(QSize(32, 32));
    // Captions in the small size of toolbar captions: all fifteen items fit the window's
    // own width, none of them behind the overflow button.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    using S = ToolItem::Style;
    // Separators take up a position too: inserting or moving any item shifts those after it. The
    // five items created disabled are at positions 2, 3, 5, 11 and 12, which the window switches
    // on as selection and check marks allow.
    NewPortfolio = addItem(QStringLiteral("NewPortfolio"), QStringLiteral("New Portfolio"), S::PushButton, true, portfoliocase());
    Investment = addItem(QStringLiteral("Investment"), QStringLiteral("New Invest"), S::PushButton, true, Piggyicon());
    DeletePortfolio = addItem(QStringLiteral("DeletePortfolio"), QStringLiteral("Delete Portfolio"), S::PushButton, false,
                              portfoliocase_delete());
    DeleteInvestments = addItem(QStringLiteral("DeleteInvestments"), QStringLiteral("Delete Invest"), S::PushButton, false,
                                PiggyBankIcon_delete());
    Separator1 = addItem(QStringLiteral("Separator1"), QString(), S::Separator, true, QImage());
    DeleteStock = addItem(QStringLiteral("DeleteStock"), QStringLiteral("Delete Stock"), S::PushButton, false,
                          DeleteStockicon1());
    ToolItem4 = addItem(QStringLiteral("ToolItem4"), QStringLiteral("Untitled"), S::Separator, true, QImage());
    Analysis = addItem(QStringLiteral("Analysis"), QStringLiteral("Analysis"), S::PushButton, true, ARB_toolbar_icon());
    CAR = addItem(QStringLiteral("CAR"), QStringLiteral("Comparison"), S::PushButton, true, CAR_toolbar_icon());
    PAR = addItem(QStringLiteral("PAR"), QStringLiteral("PAR"), S::PushButton, true, PAR_toolbar_icon());
    ToolItem1 = addItem(QStringLiteral("ToolItem1"), QStringLiteral("Untitled"), S::Separator, true, QImage());
    Quotes = addItem(QStringLiteral("Quotes"), QStringLiteral("Update $"), S::PushButton, false, QuoteIcon());
    UpdateData = addItem(QStringLiteral("UpdateData"), QStringLiteral("Update Data"), S::PushButton, false, GlobeIcon());
    Web = addItem(QStringLiteral("Web"), QStringLiteral("Web"), S::PushButton, true, GlobeIcon());
    News = addItem(QStringLiteral("News"), QStringLiteral("Zacks News"), S::PushButton, true, ZacksGlobe());
    // One style serves every button, and it is applied last because the loop reaches only actions
    // already added.
    auto* tight = new TightToolButtons(this);
    for (QAction* a : actions())
        if (QWidget* b = widgetForAction(a))
            b->setStyle(tight);
}

ToolItem* LibraryToolbar::addItem(const QString& name, const QString& caption, ToolItem::Style style, bool enabled,
                                  const QImage& icon) {
    ToolItem* item = AddItem(name, caption, style, icon);
    item->SetCaption(caption);   // separators keep their caption too
    item->SetEnabled(enabled);
    return item;
}

void LibraryToolbar::Event_Open() {
    if (m_opened)
        return;
    // Set before the callback runs, so a nested call returns at once. It is set even when Open is
    // empty: a callback assigned later is not run by another call.
    m_opened = true;
    if (Open)
        Open();
}
