#include "library/SearchFieldSupport.h"

#include "app/Resources.h"

#include <QPainter>
#include <QPainterPath>

QImage SearchFieldSupportCore::SearchPulldownImage;
QImage SearchFieldSupportCore::SearchWellImage;
QImage SearchFieldSupportCore::StopIcon;
bool SearchFieldSupportCore::pInited = false;
int SearchFieldSupportCore::s_composed = 0;

SearchFieldSupportContextualMenu::SearchFieldSupportContextualMenu(SearchFieldSupportInterface* caller)
    : ContextualMenu(nullptr, QStringLiteral("SearchMenu")), m_caller(caller) {
    Action = [this](const QString& item) { Event_Action(item); };
}

void SearchFieldSupportContextualMenu::Event_Action(const QString& item) {
    if (m_caller)
        m_caller->MenuAction(item);
}

SearchFieldSupportTimer::SearchFieldSupportTimer(SearchFieldSupportInterface* caller)
    : Timer(800, ModeOff), m_caller(caller) {
    Action = [this] { Event_Action(); };
}

void SearchFieldSupportTimer::Event_Action() {
    if (m_caller)
        m_caller->ToggleChariot();
}

void SearchFieldSupportTimer::Start() { SetMode(ModeMultiple); }
void SearchFieldSupportTimer::Stop() { SetMode(ModeOff); }

namespace {

// A picture seen through its mask: black opaque, white transparent, grey in between.
QImage applyMask(const QImage& picture, const QImage& mask) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask.convertToFormat(QImage::Format_ARGB32).scaled(out.size());
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // A mask pixel that is itself transparent hides the picture's pixel.
            const int cover = (255 - qGray(ml[x])) * qAlpha(ml[x]) / 255;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * cover / 255);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage faded(const QImage& img, double opacity) {
    QImage out(img.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setOpacity(opacity);
    p.drawImage(0, 0, img);
    return out;
}

// The well is kept as three rows of 31 pixels (disabled, enabled, focused), each a 14-pixel
// left cap, an unused column, the one column that stretches, and a 14-pixel right cap.
QImage composeWell(const QImage& well) {
    QImage out(30, 93, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (well.isNull())
        return out;
    const int top = (31 - well.height()) / 2;
    const QImage states[3] = {faded(well, 0.55), well, well};
    QPainter p(&out);
    for (int row = 0; row < 3; ++row) {
        const int y = row * 31;
        const QImage& s = states[row];
        p.drawImage(QRect(0, y + top, 14, s.height()), s, QRect(0, 0, 14, s.height()));
        p.drawImage(QRect(15, y + top, 1, s.height()), s, QRect(s.width() / 2, 0, 1, s.height()));
        p.drawImage(QRect(16, y + top, 14, s.height()), s, QRect(s.width() - 14, 0, 14, s.height()));
    }
    // The focused row carries a soft blue ring around the well.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath ring;
    const double r = (well.height() + 4) / 2.0;
    ring.addRoundedRect(QRectF(0.5, 62 + top - 2 + 0.5, 29, well.height() + 3), r, r);
    p.setPen(QPen(QColor(0x5B, 0x9D, 0xD9, 200), 2.0));
    p.drawPath(ring);
    return out;
}

// The pull-down arrow as three 19 x 14 frames one above the other.
QImage composePulldown(const QImage& arrow) {
    QImage out(19, 42, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (arrow.isNull())
        return out;
    const QImage scaled = arrow.scaled(QSize(19, 19), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage states[3] = {faded(scaled, 0.45), faded(scaled, 0.85), scaled};
    QPainter p(&out);
    for (int row = 0; row < 3; ++row)
        p.drawImage(QRect(0, row * 14, 19, 14), states[row], QRect(0, (scaled.height() - 14) / 2, 19, 14));
    return out;
}

// The cancel icon as three 13 x 13 frames side by side: normal, pointer over, pressed.
QImage composeStopIcon(const QImage& mask) {
    QImage out(39, 13, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (mask.isNull())
        return out;
    QImage black(mask.size(), QImage::Format_ARGB32);
    black.fill(Qt::black);
    const QImage icon = applyMask(black, mask).scaled(13, 13, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double opacity[3] = {0.45, 0.65, 0.9};
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 3; ++i) {
        p.setOpacity(opacity[i]);
        p.drawImage(i * 13, 0, icon);
        // The disc carries a white cross, cut out of its own colour.
        p.setOpacity(1.0);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(i * 13 + 4.0, 4.0), QPointF(i * 13 + 9.0, 9.0));
        p.drawLine(QPointF(i * 13 + 9.0, 4.0), QPointF(i * 13 + 4.0, 9.0));
    }
    return out;
}

}  // namespace

void SearchFieldSupportCore::Init() {
    if (pInited)
        return;
    SearchPulldownImage = composePulldown(applyMask(SearchPulldown(), SearchPulldownMask()));
    SearchWellImage = composeWell(applyMask(SearchWell(), SearchWellMask()));
    StopIcon = composeStopIcon(StopIconMask());
    ++s_composed;
    pInited = !SearchPulldownImage.isNull() && !SearchWell().isNull() && !StopIconMask().isNull();
}
