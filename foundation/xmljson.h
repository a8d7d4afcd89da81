#pragma once

#include "reelkit_export.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QXmlStreamReader>

// Reading values out of XML (DOM and streaming) and JSON. Element names are
// matched trimmed and ignoring case; an empty name never matches.

// DOM
// The text of the first child whose name matches; "" when none.
REELKIT_EXPORT QString readDomSubNodeValue(const QDomElement& element, const QString& name);
REELKIT_EXPORT QString getCDATAContent(const QDomElement& element, const QString& name);
// The first matching child into node; false (node untouched) when none.
REELKIT_EXPORT bool getSubNode(const QDomElement& element, const QString& name, QDomNode& node);
// The attribute's value trimmed; "" when missing.
REELKIT_EXPORT QString getDomAttribute(const QDomElement& element, const QString& name);
// value = getDomAttribute(...): a missing attribute clears it.
REELKIT_EXPORT void readDomAttr(const QDomElement& element, const QString& name, QString& value);
// value = the attribute as a number; 0 when missing or not a number.
REELKIT_EXPORT void readDomAttrInt(const QDomElement& element, const QString& name, int& value);
REELKIT_EXPORT void readDomAttrFloat(const QDomElement& element, const QString& name, float& value);
// A new, unattached element holding the text as CDATA. A text holding "]]>"
// is split over consecutive CDATA sections, so it reads back unchanged.
REELKIT_EXPORT QDomElement setCDATAElement(
    QDomDocument* doc, const QString& name, const QString& text);

// Streaming XML: the reader is not advanced, except by readNodeString.
// Appends the current token's attribute (exact name) to value when present.
REELKIT_EXPORT void readNodeAttr(
    const QXmlStreamReader& reader, const QString& name, QString& value);
// value = the attribute as an int when present; otherwise unchanged.
REELKIT_EXPORT void readNodeAttrInt(
    const QXmlStreamReader& reader, const QString& name, int& value);
// On a start element of that name (case ignored), appends its text and moves
// the reader to the element's end; otherwise nothing happens.
REELKIT_EXPORT void readNodeString(QXmlStreamReader& reader, const QString& name, QString& value);

// JSON
// The object the text holds; an empty object for anything else (a parse
// error is logged as "QJsonParseError:" and its text).
REELKIT_EXPORT QJsonObject getJsonDocObj(const QString& text);
// The member getters take the member out of the object: a second read of the
// same key gives the default (an empty object, "", 0, a null value).
REELKIT_EXPORT QJsonObject getJsonObj(QJsonObject& obj, const QString& key);
REELKIT_EXPORT QString getJsonValue(QJsonObject& obj, const QString& key);
REELKIT_EXPORT int getJsonValueInt(QJsonObject& obj, const QString& key);
REELKIT_EXPORT QJsonValue getJsonValueObj(QJsonObject& obj, const QString& key);
