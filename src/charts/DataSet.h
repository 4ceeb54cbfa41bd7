#pragma once
// One series of the line chart GraphCanvas: a name, a colour and points (x, y) kept
// in the order they were added.

#include <QColor>
#include <QString>
#include <QVector>

class DataSet {
public:
    DataSet(const QString& name, const QColor& colour);

    void addValue(double x, double y);
    void clearValues();
    qint32 count() const { return qint32(xvalues.size()); }
    QColor getColor() const { return lineCol; }
    void setColor(const QColor& c) { lineCol = c; }
    // Ranges of a series with at least one point; an empty series gives 0.
    double maxx() const;
    double maxy() const;
    double minx() const;
    double miny() const;
    QString name() const { return _name; }
    void name(const QString& value) { _name = value; }
    void removeRow(int index);
    // Points outside 0..count-1 read as 0; setting one changes nothing.
    double xvalue(int index) const;
    void xvalue(int index, double value);
    double yvalue(int index) const;
    void yvalue(int index, double value);

protected:
    // Appends every element of source to destination.
    static void dupArray(const QVector<double>& source, QVector<double>& destination);

    QColor lineCol = Qt::black;
    QVector<double> xvalues;
    QVector<double> yvalues;
    QString _name;
};
