#pragma once
// Drawing with the program's own semantics over QPainter: a fore colour and pen width
// for lines and shapes, a text font, size (points; one point is one pixel on screen,
// 1/72 inch on paper) and style, strings drawn at their baseline, and pictures.
// The same Graphics serves windows, off-screen pictures and printer pages.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSet>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The family to use on this machine for a family the program names: "Arial",
// "Helvetica", "System" and "" become the metric-compatible "Liberation Sans".
QString ScreenFontFamily(const QString& family);

// Packs &hRRGGBB into a QColor and back.
QColor RGBColor(quint32 rgb);
quint32 ColorToRGB(const QColor& c);

// Where the longest start of text that is at most width wide, drawn in font, ends between
// whole letters: text.size() when it all fits, 0 when not even its first letter does.
qsizetype FittingLetters(const QFont& font, QStringView text, double width);

// The widths of lines of text in a font, quick over a long list of figures: a line of plain
// characters is summed from their advances and their kerning, any other is measured as drawn,
// each distinct one once; what it measures of a font is remembered for the next measure. For
// a caller that reads many texts in a loop of its own (the columns of a list in one pass); the
// texts measured must stay put while it lives.
class TextWidths {
public:
    explicit TextWidths(const QFont& font);
    // The width of the widest line of text.
    double Widest(const QString& text);
    // No less than the width of text's one line, and more only by what kerning could add: its
    // characters' advances added up, read without measuring; -1 where that is no bound (a
    // line break, a small letter, a character beyond ASCII).
    double Bound(const QString& text) {
        if (!m_bounds)
            learnBounds();
        const qsizetype n = text.size();
        if (!m_bounds->known || n > Bounds::kLongest)
            return -1;
        const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
        float sum = 0;
        for (qsizetype i = 0; i < n; ++i)
            sum += m_bounds->advance[p[i] < 127 ? p[i] : 127];
        if (sum < 0)
            return -1;
        return n > 1 ? sum + double(n - 1) * m_bounds->widening : sum;
    }
    // widest made the width of the widest line of text where that is wider. A text whose
    // bound is no more than widest is not measured: in a column of figures, nearly every one.
    void Widen(double& widest, const QString& text) {
        const double bound = Bound(text);
        if (bound < 0 || bound > widest)
            widest = qMax(widest, Widest(text));
    }
    // Keeps the lines measured in font for every measure while the handle lives; a font's
    // characters and their pairs are kept for the program's life.
    static std::shared_ptr<const void> Keep(const QFont& font);

    struct Font;   // what is known of a font, kept from one measure to the next
    // What bounds a line of plain characters from above: its characters' advances added up
    // (a negative one for a character that gives no bound: a line break, a small letter, one
    // beyond ASCII), and with each pair of neighbours the most a kerned pair widens a line.
    struct Bounds {
        static constexpr qsizetype kLongest = 256;
        float advance[128];
        double widening = 0;
        bool known = false;
    };

private:
    void learnBounds();
    std::shared_ptr<Font> m_font;   // kept while in use
    const Bounds* m_bounds = nullptr;
    QSet<QStringView> m_measured;   // long lines, measured once each
};

class Picture;

class Graphics {
public:
    // Draws with painter over an area of width by height units.
    Graphics(QPainter* painter, int width, int height);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    QPainter* Painter() const { return m_p; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // A printed page fitted to its paper draws in other units (PageFit).
    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }

    QColor ForeColor() const { return m_fore; }
    void SetForeColor(const QColor& c);
    void SetForeColor(quint32 rgb) { SetForeColor(RGBColor(rgb)); }
    int PenWidth() const { return m_penWidth; }
    int PenHeight() const { return m_penHeight; }
    void SetPenWidth(int w);
    void SetPenHeight(int h);
    // Antialiasing is off by default so that pixels land where the coordinates say.
    void SetAntialias(bool on);

    QString TextFont() const { return m_family; }
    void SetTextFont(const QString& family);      // "System" or "" is the default sans font
    double TextSize() const { return m_size; }
    void SetTextSize(double size);                // 0 is the default size (12)
    bool Bold() const { return m_bold; }
    void SetBold(bool b);
    bool Italic() const { return m_italic; }
    void SetItalic(bool b);
    bool Underline() const { return m_underline; }
    void SetUnderline(bool b);

    // Text drawn with its baseline at y; with wrapWidth > 0 the text wraps at that width.
    void DrawString(const QString& text, double x, double y, double wrapWidth = 0, bool condense = false);
    // The lines DrawString draws of text wrapped at wrapWidth, between words, and between
    // letters in a word wider than the width; blank lines at the end take no room (an empty
    // text is one empty line). With maxLines > 0 at most that many: when the text needs more,
    // the last one ends in an ellipsis within the width.
    QStringList WrapLines(const QString& text, double wrapWidth, int maxLines = 0) const;
    // Lines one under the other at the line height, the first with its baseline at y.
    void DrawLines(const QStringList& lines, double x, double y);
    // Text as it fits in width: whole, or its beginning in whole letters and an ellipsis
    // (nothing where not even the ellipsis fits).
    QString ElidedString(const QString& text, double width) const;
    // head + text + tail in no more than `room`: whole when it fits, else head and tail whole
    // with text shortened to its beginning and an ellipsis, down to the ellipsis alone or to
    // nothing; only when head and tail alone are too wide, the whole line shortened so.
    QString FittedString(const QString& head, const QString& text, const QString& tail, double room) const;
    // head + a line that begins with a date ("12/31/2024 est.") in no more than `room`: the
    // date stays whole with the head, and the words after it give way first.
    QString FittedDateLine(const QString& head, const QString& text, double room) const;
    double StringWidth(const QString& text) const;
    // How far the ink of text drawn at x reaches to either side of x, line by line as
    // DrawString draws it: the glyphs' outlines, an italic's overhang beyond its advance and
    // a letter's bearing included, blanks leaving none. {0, 0} for a text of blanks.
    struct Ink {
        double left = 0, right = 0;
        double Width() const { return right - left; }
    };
    Ink InkExtent(const QString& text) const;
    double StringHeight(const QString& text, double wrapWidth) const;
    double TextHeight() const;      // line height
    double TextAscent() const;

    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRect(double x, double y, double w, double h);
    void FillRect(double x, double y, double w, double h);
    void DrawOval(double x, double y, double w, double h);
    void FillOval(double x, double y, double w, double h);
    void DrawRoundRect(double x, double y, double w, double h, double ovalW, double ovalH);
    void FillRoundRect(double x, double y, double w, double h, double ovalW, double ovalH);
    // Points as x1, y1, x2, y2, ... (the program's polygon arrays start at index 1).
    void DrawPolygon(const QVector<double>& xy);
    void FillPolygon(const QVector<double>& xy);
    void ClearRect(double x, double y, double w, double h);   // fills with white

    void DrawPicture(const QImage& img, double x, double y);
    void DrawPicture(const QImage& img, double x, double y, double w, double h,
                     double srcX, double srcY, double srcW, double srcH);
    void DrawPicture(const Picture& pic, double x, double y);

    // Clip to a rectangle until the next ClearClip.
    void SetClip(double x, double y, double w, double h);
    void ClearClip();

    // The font DrawString uses now.
    QFont CurrentFont() const;

    // A printer page's Graphics starts the next sheet of its job; true when it did. Other
    // Graphics have no next page.
    bool NextPage() { return m_nextPage ? m_nextPage() : false; }
    void SetNextPageHandler(std::function<bool()> handler) { m_nextPage = std::move(handler); }

private:
    void applyPen();
    void applyFont();
    void drawLines(const QStringList& lines, double x, double y);
    QPainter* m_p;
    bool m_hadClip = false;
    QPainterPath m_baseClip;
    int m_width, m_height;
    QColor m_fore = Qt::black;
    int m_penWidth = 1, m_penHeight = 1;
    QString m_family;
    double m_size = 0;
    bool m_bold = false, m_italic = false, m_underline = false;
    std::function<bool()> m_nextPage;
};

// Draws into g a drawing laid out over layoutWidth x layoutHeight units, with that area's
// top-left corner at (x, y) of g and its units scaled by sx across and sy down: a drawing
// made for the screen placed on a printer page in the page's own resolution. g's
// transform, pen and font are as before afterwards.
void DrawScaled(Graphics& g, double x, double y, double sx, double sy, int layoutWidth, int layoutHeight,
                const std::function<void(Graphics&)>& draw);

// An off-screen picture with its own Graphics.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height);   // white, 32-bit
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    ~Picture();

    bool IsNull() const { return m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    // The picture's Graphics, made on first use; ends when the picture is copied or destroyed.
    Graphics& graphics();
    const QImage& Image() const;
    QImage& Image();
    // Ends any drawing in progress so Image() is complete.
    void EndDrawing();
    bool Save(const QString& path) const;

private:
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<Graphics> m_graphics;
};
