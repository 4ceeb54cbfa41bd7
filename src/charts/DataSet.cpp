/*
 * Stores a series as two parallel lists, where index i in both is one point. Adding, clearing and
 * removing change both lists together, and the accessors and range functions rely on their equal
 * length.
 */
#include "charts/DataSet.h"

#include <algorithm>

DataSet::DataSet(const QString& name, const QColor& colour)
{
    this->name(name);
    lineCol = colour;
}

void DataSet::addValue(double x, double y)
{
    // Points are not sorted or checked for duplicates, so index order is the order in which the
    // chart joins them.
    xvalues.append(x);
    yvalues.append(y);
}

void DataSet::clearValues()
{
    xvalues.clear();
    yvalues.clear();
}

void DataSet::dupArray(const QVector<double>& source, QVector<double>& destination)
{
    destination.append(source);
}

// The chart asks for ranges only of series with points; an empty one answers 0 rather
// than failing.
double DataSet::maxx() const
{
    return xvalues.isEmpty() ? 0 : *std::max_element(xvalues.begin(), xvalues.end());
}
double DataSet::maxy() const
{
    return yvalues.isEmpty() ? 0 : *std::max_element(yvalues.begin(), yvalues.end());
}
double DataSet::minx() const
{
    return xvalues.isEmpty() ? 0 : *std::min_element(xvalues.begin(), xvalues.end());
}
double DataSet::miny() const
{
    return yvalues.isEmpty() ? 0 : *std::min_element(yvalues.begin(), yvalues.end());
}

void DataSet::removeRow(int index)
{
    // The check against xvalues covers yvalues too, because the lists have the same length; an
    // index outside them is ignored.
    if (index < 0 || index >= xvalues.size())
        return;
    xvalues.removeAt(index);
    yvalues.removeAt(index);
}

double DataSet::xvalue(int index) const
{
    return index >= 0 && index < xvalues.size() ? xvalues[index] : 0;
}
void DataSet::xvalue(int index, double value)
{
    if (index >= 0 && index < xvalues.size())
        xvalues[index] = value;
}
double DataSet::yvalue(int index) const
{
    return index >= 0 && index < yvalues.size() ? yvalues[index] : 0;
}
void DataSet::yvalue(int index, double value)
{
    if (index >= 0 && index < yvalues.size())
        yvalues[index] = value;
}
