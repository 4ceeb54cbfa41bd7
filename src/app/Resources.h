#pragma once
// The project's pictures and text items, one function each, named after the file in the
// resource folder (framework/Files.h ResourcesFolder()). Nothing is preloaded: a picture
// is read at the first call that finds it and kept, one decoded image shared by all its
// users; one that did not load is tried again at the next call. A text item is read once
// per run, whether or not the read worked.

#include <QImage>
#include <QString>

// X(function, file)
#define ARBELO_PICTURES(X)                                        \
    X(backdown, "backdown.gif")                                   \
    X(backon, "backon.gif")                                       \
    X(backoff, "backoff.gif")                                     \
    X(COreport, "COreport.jpg")                                   \
    X(graphpage, "graphpage.jpg")                                 \
    X(analysispage, "analysispage.jpg")                           \
    X(pertpage, "pertpage.jpg")                                   \
    X(plus_off, "plus_off.png")                                   \
    X(minus_off, "minus_off.png")                                 \
    X(plus_on, "plus_on.png")                                     \
    X(minus_on, "minus_on.png")                                   \
    X(minus_ghost, "minus_ghost.png")                             \
    X(plus_ghost, "plus_ghost.png")                               \
    X(playlist, "playlist.png")                                   \
    X(library_icon, "library.png")                                \
    X(InvestPortIcon, "InvestPortIcon.png")                       \
    X(PiggyBankIcon_delete, "PiggyBankIcon_delete.png")           \
    X(ARB_toolbar_icon, "ARB_toolbar_icon.png")                   \
    X(CAR_toolbar_icon, "CAR_toolbar_icon.png")                   \
    X(PAR_toolbar_icon, "PAR_toolbar_icon.png")                   \
    X(portfoliocase, "portfoliocase.png")                         \
    X(GlobeIcon, "GlobeIcon.png")                                 \
    X(portfoliocase_delete, "portfoliocase_delete.png")           \
    X(Piggyicon, "Piggyicon.png")                                 \
    X(QuoteIcon, "QuoteIcon.png")                                 \
    X(ZacksGlobe, "ZacksGlobe.png")                               \
    X(DeleteStockicon1, "DeleteStockicon1.png")                   \
    X(paintbucket_on, "paintbucket_on.png")                       \
    X(paintbucket_off, "paintbucket_off.png")                     \
    X(pencil_on, "pencil_on.png")                                 \
    X(pencil_off, "pencil_off.png")                               \
    X(PrinterIcon, "PrinterIcon.png")                             \
    X(keyicon, "keyicon.png")                                     \
    X(Keyicon_down, "Keyicon_down.png")                           \
    X(MACcheckmark, "MACcheckmark.png")                           \
    X(MACcheckmark_down, "MACcheckmark_down.png")                 \
    X(refresh_arrow, "refresh_arrow.png")                         \
    X(closewidget, "closewidget.png")                             \
    X(closewidget_hover, "closewidget_hover.png")                 \
    X(closewidget_clicked, "closewidget_clicked.png")             \
    X(OrangeArrow, "OrangeArrow.png")                             \
    X(OrangeArrow_pressed, "OrangeArrow_pressed.png")             \
    X(ARB3icon, "ARB3icon.png")                                   \
    X(ZacksLogo, "ZacksLogo.jpg")                                 \
    X(SearchPulldown, "SearchPulldown.png")                       \
    X(SearchPulldownMask, "SearchPulldownMask.png")               \
    X(SearchWell, "SearchWell.png")                               \
    X(SearchWellMask, "SearchWellMask.png")                       \
    X(StopIconMask, "StopIconMask.png")

#define ARBELO_TEXT_ITEMS(X)                  \
    X(symbolsdata, "symbolsdata.txt")         \
    X(blankTemplate, "blankTemplate.html")    \
    X(itemTemplate, "itemTemplate.html")

#define ARBELO_DECLARE_PICTURE(fn, file) QImage fn();
#define ARBELO_DECLARE_TEXT(fn, file) QString fn();
ARBELO_PICTURES(ARBELO_DECLARE_PICTURE)
ARBELO_TEXT_ITEMS(ARBELO_DECLARE_TEXT)
#undef ARBELO_DECLARE_PICTURE
#undef ARBELO_DECLARE_TEXT

// A picture of the resource folder by its name without extension (".png", ".jpg", ".gif"
// or ".bmp", the first that exists): decoded once and then shared by every window that
// shows it, as the pictures above are.
QImage ResourcePictureNamed(const QString& name);

// Forgets the text items read so far (they are read again at their next call); for tests.
void ResetTextItems();
