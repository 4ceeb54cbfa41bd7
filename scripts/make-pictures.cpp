// Draws the program's pictures into resources/. Build and run once when a picture changes:
//   g++ -std=c++20 -fPIC scripts/make-pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make-pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make-pictures resources
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <vector>

// Output folder shared by save and saveGif. main sets it before the first picture is written;
// neither writer creates it, so it must already exist.
static QString g_dir;

// The fill is needed because a QImage made from a size alone starts with undefined pixels, and
// these drawings leave much of the canvas untouched.
static QImage blank(int w, int h, QColor fill = Qt::transparent) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// No format is passed, so Qt picks it from the suffix of the name. JPEG has no alpha, which is why
// the .jpg pictures start from a white canvas. A failed write is reported and the run goes on.
static void save(const QImage& img, const char* name) {
    const QString path = g_dir + "/" + name;
    if (!img.save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A GIF writer (Qt reads GIF but does not write it): 256-colour palette, LZW kept at
// 9-bit codes by clearing the table often, one transparent index.
static void saveGif(const QImage& src, const char* name) {
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRgb> pal;
    // A 6x6x6 colour cube in steps of 51 fills entries 0 to 215, at index 36r + 6g + b: pure red
    // (r = 5) is entry 180.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) pal.push_back(qRgb(r * 51, g * 51, b * 51));
    // Entries 216 to 254 are extra greys from 8 to 236, since the cube alone has only six. The
    // grey 230 of backButton is hit exactly by i = 37, entry 253.
    for (int i = 0; i < 39; ++i) pal.push_back(qRgb(i * 6 + 8, i * 6 + 8, i * 6 + 8));
    pal.push_back(qRgb(255, 255, 255));   // 255: transparent
    // Maps a pixel to its palette entry by the smallest squared RGB distance; on a tie the lower
    // index stays, because the comparison is strict.
    auto index = [&](QRgb c) -> int {
        // A GIF pixel is either opaque or transparent, so the half-covered pixels of a smoothed
        // edge go one way or the other at alpha 128.
        if (qAlpha(c) < 128) return 255;
        int best = 0, bestd = 1 << 30;
        // Stops short of entry 255, which is reserved for transparency; opaque white finds entry
        // 215, the last of the cube.
        for (int i = 0; i < 255; ++i) {
            const int dr = qRed(c) - qRed(pal[i]), dg = qGreen(c) - qGreen(pal[i]), db = qBlue(c) - qBlue(pal[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestd) { bestd = d; best = i; }
        }
        return best;
    };
    QByteArray out("GIF89a");
    // GIF stores 16-bit numbers low byte first: a width of 24 is written as 24, then 0.
    auto u16 = [&](int v) { out.append(char(v & 255)); out.append(char((v >> 8) & 255)); };
    u16(img.width()); u16(img.height());
    // The flag byte announces a global palette of 256 entries, so the loop below has to write
    // exactly 768 bytes; a palette of another length would shift everything after it.
    out.append(char(0xF7)); out.append(char(0)); out.append(char(0));
    for (QRgb c : pal) { out.append(char(qRed(c))); out.append(char(qGreen(c))); out.append(char(qBlue(c))); }
    // The length is given because the block contains zero bytes, at which an append of a plain C
    // string would stop.
    out.append("\x21\xF9\x04\x01\x00\x00\xFF\x00", 8);   // graphic control: transparent 255
    // One image at 0,0 covers the whole canvas and uses the global palette.
    out.append(char(0x2C)); u16(0); u16(0); u16(img.width()); u16(img.height()); out.append(char(0));
    // The LZW minimum code size. With 8, codes 0 to 255 are palette entries, 256 clears the table,
    // 257 ends the data, and codes start 9 bits wide.
    out.append(char(8));
    QByteArray data;
    unsigned bitbuf = 0; int bits = 0;
    // Packs codes lowest bit first and moves out whole bytes. The first code, 256, gives the byte
    // 0 and leaves a single 1 bit waiting; at most 7 bits wait between calls, so the buffer cannot
    // overflow.
    auto put = [&](int code) {
        bitbuf |= unsigned(code) << bits; bits += 9;
        while (bits >= 8) { data.append(char(bitbuf & 255)); bitbuf >>= 8; bits -= 8; }
    };
    int count = 0;
    put(256);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // A decoder adds one table entry for each code after the first, starting at 258. After
            // 250 pixels it has reached 506, still below 512, where it would expect wider codes. A
            // larger limit must keep clear of that point.
            if (count == 250) { put(256); count = 0; }
            put(index(img.pixel(x, y)));
            ++count;
        }
    put(257);
    // Writes the last partial byte, padded with zero bits. A 24x24 picture takes 576 pixel codes,
    // 3 clears and 1 end code: 580 codes of 9 bits are 652.5 bytes, so 653 are stored.
    if (bits > 0) data.append(char(bitbuf & 255));
    // Image data goes out in blocks whose length must fit in one byte: 653 bytes become blocks of
    // 255, 255 and 143.
    for (int i = 0; i < data.size(); i += 255) {
        const int n = std::min(255, int(data.size()) - i);
        out.append(char(n)); out.append(data.mid(i, n));
    }
    // An empty block ends the image data, and the trailer byte ends the file.
    out.append(char(0)); out.append(char(0x3B));
    QFile f(g_dir + "/" + name);
    if (f.open(QIODevice::WriteOnly)) f.write(out);
}

static void roundButton(QPainter& p, int s, QColor face, QColor sign, bool plus) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(face.darker(140), 1));
    p.setBrush(face);
    // The half-pixel inset keeps the one-pixel outline inside the canvas: at size 16 the ellipse
    // runs from 0.5 to 15.5 and its pen reaches 0 and 16.
    p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
    p.setPen(QPen(sign, 2));
    p.drawLine(QPointF(4, s / 2.0), QPointF(s - 4, s / 2.0));
    // Minus and plus share the horizontal bar, so the two signs line up; plus only adds the
    // vertical one.
    if (plus) p.drawLine(QPointF(s / 2.0, 4), QPointF(s / 2.0, s - 4));
}

// A state outside 0 to 2 draws nothing and returns a fully transparent picture.
static QImage scaleButton(bool plus, int state) {   // 0 off, 1 on (pressed), 2 ghost
    QImage img = blank(16, 16);
    QPainter p(&img);
    if (state == 0) roundButton(p, 16, QColor(230, 230, 230), QColor(40, 40, 40), plus);
    if (state == 1) roundButton(p, 16, QColor(150, 150, 150), Qt::white, plus);
    if (state == 2) roundButton(p, 16, QColor(245, 245, 245), QColor(190, 190, 190), plus);
    return img;
}

static QImage page(const QString& title, std::function<void(QPainter&)> body) {
    QImage img = blank(612, 792, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 2));
    // The frame keeps 18 pixels clear on each side: 18 + 576 = 612 - 18, and 18 + 756 = 792 - 18.
    p.drawRect(18, 18, 576, 756);
    p.setPen(QColor(90, 90, 90));
    p.setFont(QFont("Liberation Sans", 16, QFont::Bold));
    p.drawText(QRect(18, 30, 576, 30), Qt::AlignCenter, title);
    // This light pen is left set for the body, whose grids draw with it without choosing a pen of
    // their own.
    p.setPen(QPen(QColor(215, 215, 215), 1));
    body(p);
    return img;
}

// The callback gets a smoothing painter on a transparent 32x32 canvas and must not keep it, as the
// painter ends with this call.
static QImage icon32(std::function<void(QPainter&)> draw) {
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return img;
}

static void briefcase(QPainter& p, QColor c) {
    p.setPen(QPen(c.darker(150), 1.5));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(3, 10, 26, 18), 3, 3);
    // Without a brush the handle stays a bare outline, and its lower edge overlaps the body by one
    // pixel so that the two join.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(11, 5, 10, 6), 2, 2);
}

// Covers the lower right corner, so callers draw it after the icon it marks. With the round caps
// it reaches 30.5, still inside 32.
static void redCross(QPainter& p) {
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(20, 20, 29, 29);
    p.drawLine(29, 20, 20, 29);
}

// Sets its own pen and brushes and works in 32-unit coordinates, so it serves both icon32 and the
// half-scale painter in main.
static void piggy(QPainter& p) {
    p.setPen(QPen(QColor(190, 90, 120), 1.5));
    p.setBrush(QColor(245, 170, 190));
    p.drawEllipse(QRectF(4, 9, 22, 16));
    p.drawEllipse(QRectF(23, 14, 6, 6));
    p.drawRect(QRectF(8, 23, 3, 5));
    p.drawRect(QRectF(18, 23, 3, 5));
    p.setBrush(QColor(90, 60, 70));
    p.drawEllipse(QRectF(19, 13, 2, 2));
    p.drawLine(12, 9, 17, 9);
}

static void globe(QPainter& p, QColor c) {
    p.setPen(QPen(c.darker(160), 1.5));
    p.setBrush(c);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    // The brush must be off here, or the inner ellipse would be filled as well.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(3, 16, 29, 16);
    // This line and the next lie 7 from the centre, where a circle of radius 13 is about 10.95
    // wide to each side; running from 6 to 26 they end just inside it.
    p.drawLine(6, 9, 26, 9);
    p.drawLine(6, 23, 26, 23);
}

static void chartIcon(QPainter& p, QColor c) {
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 3.5, 25, 25));
    p.setPen(QPen(c, 2));
    // y grows downwards, so going from 24 to 8 makes the line rise.
    p.drawPolyline(QPolygonF({QPointF(6, 24), QPointF(12, 18), QPointF(17, 20), QPointF(26, 8)}));
}

static QImage pencil(bool on) {
    return icon32([on](QPainter& p) {
        // The backdrop comes before the transform below, otherwise it would be turned together
        // with the pencil.
        if (on) { p.setBrush(QColor(210, 225, 250)); p.setPen(Qt::NoPen); p.drawRoundedRect(1, 1, 30, 30, 5, 5); }
        // Moving the origin first makes the turn happen about the icon's centre. The tip at (0,
        // 13) then lands near (6.8, 25.2), at the lower left.
        p.translate(16, 16); p.rotate(45);
        p.setPen(QPen(QColor(120, 80, 20), 1));
        p.setBrush(QColor(250, 200, 60));
        p.drawRect(QRectF(-3, -13, 6, 20));
        p.setBrush(QColor(240, 210, 170));
        p.drawPolygon(QPolygonF({QPointF(-3, 7), QPointF(3, 7), QPointF(0, 13)}));
    });
}

static QImage bucket(bool on) {
    return icon32([on](QPainter& p) {
        if (on) { p.setBrush(QColor(210, 225, 250)); p.setPen(Qt::NoPen); p.drawRoundedRect(1, 1, 30, 30, 5, 5); }
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(180, 180, 190));
        p.drawPolygon(QPolygonF({QPointF(6, 12), QPointF(22, 12), QPointF(20, 28), QPointF(8, 28)}));
        p.setBrush(QColor(255, 255, 136));
        // Drawn last so that it covers part of the bucket's right side.
        p.drawEllipse(QRectF(20, 16, 8, 10));
    });
}

static QImage keyIcon(bool down) {
    return icon32([down](QPainter& p) {
        if (down) { p.setBrush(QColor(190, 200, 215)); p.setPen(Qt::NoPen); p.drawRoundedRect(1, 1, 30, 30, 5, 5); }
        p.setPen(QPen(QColor(130, 100, 20), 2));
        p.setBrush(QColor(230, 190, 70));
        p.drawEllipse(QRectF(4, 10, 11, 11));
        p.drawLine(15, 16, 28, 16);
        p.drawLine(24, 16, 24, 21);
        p.drawLine(28, 16, 28, 20);
    });
}

// Both states share one geometry and differ only in colour, so swapping the pictures does not
// shift the mark.
static QImage checkmark(bool down) {
    QImage img = blank(18, 18);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(down ? QColor(170, 170, 170) : QColor(240, 240, 240));
    p.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 3, 3);
    p.setPen(QPen(down ? Qt::white : QColor(30, 30, 30), 2));
    p.drawPolyline(QPolygonF({QPointF(4, 9), QPointF(8, 13), QPointF(14, 4)}));
    return img;
}

static QImage closeWidget(int state) {
    QImage img = blank(14, 14);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // States 0, 1 and 2 are saved as plain, hover and clicked; any other value gets the darkest
    // face too.
    const QColor face = state == 0 ? QColor(180, 180, 180) : state == 1 ? QColor(120, 120, 120) : QColor(70, 70, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(QRectF(0, 0, 14, 14));
    p.setPen(QPen(Qt::white, 1.6));
    p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
    return img;
}

static QImage orangeArrow(bool pressed) {
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? QColor(200, 90, 10) : QColor(245, 130, 30));
    p.drawEllipse(QRectF(0, 0, 16, 16));
    p.setBrush(Qt::white);
    // The corner points average to x = (6 + 12 + 6) / 3 = 8, which centres the triangle's weight
    // on the disc.
    p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(12, 8), QPointF(6, 12)}));
    return img;
}

// The numbering differs from scaleButton, where 0 is off; here 0 is the pressed face.
static QImage backButton(int state) {   // 0 down, 1 on, 2 off
    QImage img = blank(24, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = state == 0 ? QColor(110, 110, 110) : state == 1 ? QColor(230, 230, 230) : QColor(245, 245, 245);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(face);
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(state == 2 ? QColor(200, 200, 200) : state == 0 ? Qt::white : QColor(50, 50, 50));
    p.drawPolygon(QPolygonF({QPointF(15, 6), QPointF(7, 12), QPointF(15, 18)}));
    return img;
}

int main(int argc, char** argv) {
    // Has to exist before any text is drawn, since fonts need it. It also removes Qt's own options
    // from argv, so argv[1] is read only afterwards.
    QGuiApplication app(argc, argv);
    g_dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");

    saveGif(backButton(0), "backdown.gif");
    saveGif(backButton(1), "backon.gif");
    saveGif(backButton(2), "backoff.gif");

    // Multiplying before dividing keeps the rounding from adding up: 532 over 15 columns puts the
    // last line at 532, while 15 steps of a rounded 35 would stop at 525.
    auto grid = [](QPainter& p, QRect r, int rows, int cols) {
        for (int i = 0; i <= rows; ++i) p.drawLine(r.left(), r.top() + i * r.height() / rows, r.right(), r.top() + i * r.height() / rows);
        for (int j = 0; j <= cols; ++j) p.drawLine(r.left() + j * r.width() / cols, r.top(), r.left() + j * r.width() / cols, r.bottom());
    };
    // On each page the grids start at y 80, below the title band that ends at 60, leave 20 between
    // two grids, and end at 740, inside the frame's edge at 774.
    save(page("Company Data", [&](QPainter& p) { grid(p, QRect(40, 80, 532, 660), 22, 2); }), "COreport.jpg");
    save(page("Stock Selection Guide", [&](QPainter& p) { grid(p, QRect(40, 80, 532, 420), 12, 15); grid(p, QRect(40, 520, 532, 220), 6, 11); }), "graphpage.jpg");
    save(page("Evaluation", [&](QPainter& p) { grid(p, QRect(40, 80, 532, 160), 4, 11); grid(p, QRect(40, 260, 532, 200), 8, 7); grid(p, QRect(40, 480, 532, 260), 10, 2); }), "analysispage.jpg");
    save(page("Performance", [&](QPainter& p) { grid(p, QRect(40, 80, 532, 300), 10, 9); grid(p, QRect(40, 400, 532, 340), 10, 9); }), "pertpage.jpg");

    save(scaleButton(true, 0), "plus_off.png");
    save(scaleButton(false, 0), "minus_off.png");
    save(scaleButton(true, 1), "plus_on.png");
    save(scaleButton(false, 1), "minus_on.png");
    save(scaleButton(false, 2), "minus_ghost.png");
    save(scaleButton(true, 2), "plus_ghost.png");

    // Halves the scale so that drawings made for 32 units fit 16 pixels; a pen of width 2 comes
    // out one pixel wide.
    auto small = [](std::function<void(QPainter&)> draw) {
        QImage img = blank(16, 16);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(0.5, 0.5);
        draw(p);
        return img;
    };
    save(small([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 2));
        for (int i = 0; i < 4; ++i) p.drawLine(6, 6 + i * 7, 26, 6 + i * 7);
    }), "playlist.png");
    save(small([](QPainter& p) {
        const QColor spines[] = {QColor(40, 90, 170), QColor(170, 60, 40), QColor(40, 130, 60), QColor(200, 150, 40)};
        // Odd bars start 3 lower and are 3 shorter, so all four stand on the same base: 5 + 24 = 8
        // + 21 = 29.
        for (int i = 0; i < 4; ++i) { p.setPen(Qt::NoPen); p.setBrush(spines[i]); p.drawRect(4 + i * 6, 5 + (i % 2) * 3, 5, 24 - (i % 2) * 3); }
    }), "library.png");
    save(small([](QPainter& p) { piggy(p); }), "InvestPortIcon.png");

    save(icon32([](QPainter& p) { piggy(p); redCross(p); }), "PiggyBankIcon_delete.png");
    save(icon32([](QPainter& p) { chartIcon(p, QColor(0, 124, 0)); }), "ARB_toolbar_icon.png");
    save(icon32([](QPainter& p) {
        p.setPen(QPen(QColor(80, 80, 80), 1)); p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 3.5, 25, 25));
        p.setBrush(QColor(255, 255, 136)); p.drawRect(QRectF(12, 4, 8, 24));
        // The lines follow the yellow column so that they stay visible across it.
        for (int i = 0; i < 4; ++i) p.drawLine(4, 9 + i * 5, 28, 9 + i * 5);
    }), "CAR_toolbar_icon.png");
    save(icon32([](QPainter& p) {
        p.setPen(QPen(QColor(80, 80, 80), 1)); p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 3.5, 25, 25));
        for (int i = 0; i < 5; ++i) p.drawLine(4, 8 + i * 4, 28, 8 + i * 4);
        p.drawLine(12, 4, 12, 28); p.drawLine(20, 4, 20, 28);
    }), "PAR_toolbar_icon.png");
    save(icon32([](QPainter& p) { briefcase(p, QColor(150, 100, 50)); }), "portfoliocase.png");
    save(icon32([](QPainter& p) { globe(p, QColor(90, 160, 230)); }), "GlobeIcon.png");
    save(icon32([](QPainter& p) { briefcase(p, QColor(150, 100, 50)); redCross(p); }), "portfoliocase_delete.png");
    save(icon32([](QPainter& p) { piggy(p); }), "Piggyicon.png");
    save(icon32([](QPainter& p) {
        p.setPen(QPen(QColor(30, 100, 30), 1.5)); p.setBrush(QColor(220, 245, 220));
        p.drawRoundedRect(QRectF(3, 6, 26, 20), 4, 4);
        p.setFont(QFont("Liberation Sans", 14, QFont::Bold)); p.setPen(QColor(30, 100, 30));
        p.drawText(QRect(3, 6, 26, 20), Qt::AlignCenter, "$");
    }), "QuoteIcon.png");
    save(icon32([](QPainter& p) { globe(p, QColor(120, 200, 140)); }), "ZacksGlobe.png");
    save(icon32([](QPainter& p) { chartIcon(p, QColor(9, 43, 213)); redCross(p); }), "DeleteStockicon1.png");
    save(bucket(true), "paintbucket_on.png");
    save(bucket(false), "paintbucket_off.png");
    save(pencil(true), "pencil_on.png");
    save(pencil(false), "pencil_off.png");
    save(icon32([](QPainter& p) {
        p.setPen(QPen(QColor(70, 70, 70), 1.5)); p.setBrush(QColor(200, 200, 205));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        // Both white sheets are painted over the body, one sticking out above it and one below.
        p.setBrush(Qt::white); p.drawRect(QRectF(9, 4, 14, 9)); p.drawRect(QRectF(9, 20, 14, 9));
    }), "PrinterIcon.png");
    save(keyIcon(false), "keyicon.png");
    save(keyIcon(true), "Keyicon_down.png");
    save(checkmark(false), "MACcheckmark.png");
    save(checkmark(true), "MACcheckmark_down.png");
    {
        QImage img = blank(16, 16);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 120, 200), 2));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from 60 to 330 degrees, and the arrowhead sits at its 60-degree end.
        p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 270 * 16);
        p.setBrush(QColor(60, 120, 200)); p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(15, 4), QPointF(10, 7)}));
        save(img, "refresh_arrow.png");
    }
    save(closeWidget(0), "closewidget.png");
    save(closeWidget(1), "closewidget_hover.png");
    save(closeWidget(2), "closewidget_clicked.png");
    save(orangeArrow(false), "OrangeArrow.png");
    save(orangeArrow(true), "OrangeArrow_pressed.png");
    {
        QImage img = blank(128, 128);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 60, 60), 3)); p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(8, 8, 112, 112), 14, 14);
        p.setPen(QPen(QColor(215, 215, 215), 1));
        // Five lines at y 32 to 96, drawn before the two thick ones so that those lie on top.
        for (int i = 1; i < 6; ++i) p.drawLine(16, 16 + i * 16, 112, 16 + i * 16);
        p.setPen(QPen(QColor(9, 43, 213), 4)); p.drawLine(18, 100, 110, 30);
        p.setPen(QPen(QColor(0, 124, 0), 4)); p.drawLine(18, 110, 110, 48);
        save(img, "ARB3icon.png");
    }
    {
        QImage img = blank(150, 40, Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        globe(p, QColor(120, 200, 140));
        p.setPen(QColor(40, 80, 50));
        p.setFont(QFont("Liberation Sans", 18, QFont::Bold));
        p.drawText(QRect(40, 0, 110, 40), Qt::AlignVCenter | Qt::AlignLeft, "News");
        save(img, "ZacksLogo.jpg");
    }
    // Search field: the well (rounded field), the pull-down, the stop icon, and their masks.
    auto well = [](bool mask) {
        QImage img = blank(200, 22, mask ? Qt::white : Qt::transparent);
        QPainter p(&img);
        // Masks are drawn without smoothing, so they hold pure black and white with no greys at
        // the edge.
        p.setRenderHint(QPainter::Antialiasing, !mask);
        p.setPen(mask ? Qt::NoPen : QPen(QColor(140, 140, 140), 1));
        p.setBrush(mask ? Qt::black : Qt::white);
        // The radius is half the height of 21, which makes both ends half circles.
        p.drawRoundedRect(QRectF(0.5, 0.5, 199, 21), 10.5, 10.5);
        return img;
    };
    save(well(false), "SearchWell.png");
    save(well(true), "SearchWellMask.png");
    auto pulldown = [](bool mask) {
        QImage img = blank(22, 22, mask ? Qt::white : Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, !mask);
        // The pen is 2 wide in both cases, so the mask's strokes follow those of the icon.
        p.setPen(mask ? QPen(Qt::black, 2) : QPen(QColor(90, 90, 90), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 4, 9, 9));
        p.drawLine(12, 12, 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(mask ? Qt::black : QColor(90, 90, 90));
        p.drawPolygon(QPolygonF({QPointF(15, 6), QPointF(21, 6), QPointF(18, 9)}));
        return img;
    };
    save(pulldown(false), "SearchPulldown.png");
    save(pulldown(true), "SearchPulldownMask.png");
    {
        QImage img = blank(14, 14, Qt::white);
        // No smoothing is switched on, again to keep the mask to two colours.
        QPainter p(&img);
        p.setPen(Qt::NoPen); p.setBrush(Qt::black);
        p.drawEllipse(QRectF(0, 0, 14, 14));
        save(img, "StopIconMask.png");
    }
    return 0;
}
