// Online data of one analysis window: SSG data files, free data, quotes, earnings dates,
// descriptions and price charts.

#include "analysis/ssWindow.h"

#include "framework/Controls.h"
#include "framework/ListBox.h"

#include <QDebug>

#include "framework/HTTPSocket.h"

#include <QSet>

// Operations whose subsystem is not in this build yet say so once, instead of pretending.
void ssWindow::NotInThisBuild(const char* what) {
    static QSet<QByteArray> said;
    if (!said.contains(what)) {
        said.insert(what);
        qInfo("ssWindow::%s: not available in this build", what);
    }
}

void ssWindow::GetPriceChart() { NotInThisBuild("GetPriceChart"); }
void ssWindow::UpdateQuote() { NotInThisBuild("UpdateQuote"); }

// ---- Control event handlers ----

void ssWindow::HTTPquote_Error(HTTPSocket* sender, int code) {}
void ssWindow::HTTPquote_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::HTTPannounce_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::HTTPMSN_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::PriceChartSocket_DownloadComplete(HTTPSocket* sender, const QString& url, int httpStatus, const QString& file) {}
void ssWindow::HistoricalQuotes_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::HTTPmsnDescrip_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::HTTPmsnQTR_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::HTTPBookValue_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::HTTPmsnCash_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::HTTPMSNincome_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::HTTPmsnAnalyst_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::HttpStockData_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::TimerForWindow_Action(Timer* sender) {}
void ssWindow::HTTPauSocket_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
void ssWindow::GetDescription_Action(Timer* sender) {}
void ssWindow::HTTPmsnDividends_PageReceived(HTTPSocket* sender, const QString& url, int httpStatus, const QByteArray& content) {}
