#include "library/LibraryToolbar.h"

#include "app/Resources.h"

LibraryToolbar::LibraryToolbar(Window* w, const QString& name, int index) : Toolbar(w, name, index) {
    setIconSize(QSize(32, 32));
    using S = ToolItem::Style;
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
    m_opened = true;
    if (Open)
        Open();
}
