#pragma once
// Where the program's outside services live. Every host is build configuration kept in one
// table (Hosts.cpp); a file named by the environment variable ARBELO_HOSTS, one "name URL"
// a line, overrides entries at run time, so a service can be pointed at a local server
// without a rebuild.

#include <QString>
#include <QStringList>

namespace online {

// The base address (scheme, host and optional port, no trailing slash) of a named service,
// or an empty string for a name the table does not hold.
QString HostURL(const QString& name);

// Every service name of the table, in table order.
QStringList HostNames();

// Drops the cached table so the next look-up reads ARBELO_HOSTS again (tests change it).
void ReloadHosts();

}
