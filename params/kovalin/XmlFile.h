#pragma once
// Loading the program's XML data files. Files written on Chinese Windows installs are often
// declared as GBK, which the XML parser cannot read, so they are converted to UTF-8 first.
#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

namespace kovalin {

// Reads and parses the file; false when it is missing, unreadable, in an encoding that cannot be
// converted, or not well-formed XML (the document is then empty).
bool LoadXmlFile(const QString& path, pugi::xml_document& doc);
// The same over the file's bytes in memory; LoadXmlFile reads the file and calls it.
bool ParseXml(QByteArray data, pugi::xml_document& doc);

// Loads the file and finds its top "Version" element, under which the data files keep their
// content; empty when the file cannot be loaded or has none.
pugi::xml_node LoadVersionElement(const QString& path, pugi::xml_document& doc);
pugi::xml_node ParseVersionElement(const QByteArray& data, pugi::xml_document& doc);

// Searches the siblings from `from` onwards (from included) for the first element of that name:
// the data files are read front to back, so an element before the current position is not found.
pugi::xml_node FindElementFrom(pugi::xml_node from, const char* name);

// Leading signed decimal number of an attribute text, 0 when there is none ("12abc" gives 12).
int DecimalAttribute(const pugi::xml_node& node, const char* name);

QString TextAttribute(const pugi::xml_node& node, const char* name);

} // namespace kovalin
