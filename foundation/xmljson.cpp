/*
 * Reads values from DOM trees, XML streams and JSON objects, turning missing or unusable input
 * into defaults instead of errors. The DOM readers share one child lookup and one attribute reader
 * and leave the tree unchanged, whereas the JSON member getters consume what they read. The stream
 * readers act on the reader's current token, so the caller drives the parsing loop.
 */
#include "foundation/xmljson.h"

#include "foundation/formatting.h"

#include <QDebug>
#include <QDomCDATASection>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QXmlStreamAttributes>

namespace {

QDomNode firstMatchingChild(const QDomElement& element, const QString& name)
{
    // Direct children only, in document order; deeper descendants are not searched.
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (StrEquals(child.nodeName(), name))
            return child;
    }
    return QDomNode();
}

} // namespace

QString readDomSubNodeValue(const QDomElement& element, const QString& name)
{
    const QDomNode child = firstMatchingChild(element, name);
    // A matching node that is not an element converts to a null element, whose text is empty.
    return child.isNull() ? QString() : child.toElement().text();
}

QString getCDATAContent(const QDomElement& element, const QString& name)
{
    // text() joins plain text and CDATA sections alike, so CDATA needs no reading of its own.
    return readDomSubNodeValue(element, name);
}

bool getSubNode(const QDomElement& element, const QString& name, QDomNode& node)
{
    const QDomNode child = firstMatchingChild(element, name);
    if (child.isNull())
        return false;
    // QDomNode is a shared handle, not a deep copy: changes made through node show up in the
    // document.
    node = child;
    return true;
}

QString getDomAttribute(const QDomElement& element, const QString& name)
{
    if (!element.hasAttribute(name))
        return QString();
    return element.attribute(name).trimmed();
}

void readDomAttr(const QDomElement& element, const QString& name, QString& value)
{
    value = getDomAttribute(element, name);
}

void readDomAttrInt(const QDomElement& element, const QString& name, int& value)
{
    // Base 10 is fixed, so "0x1F" gives 0 and "010" gives 10.
    value = getDomAttribute(element, name).toInt(nullptr, 10);
}

void readDomAttrFloat(const QDomElement& element, const QString& name, float& value)
{
    // The conversion uses the C locale: "1.5" is read, "1,5" gives 0.
    value = getDomAttribute(element, name).toFloat();
}

QDomElement setCDATAElement(QDomDocument* doc, const QString& name, const QString& text)
{
    if (!doc)
        return QDomElement();
    QDomElement element = doc->createElement(name);
    // A CDATA section cannot hold "]]>": end the section after "]]" and go on
    // with ">" in the next one.
    const QLatin1String terminator("]]>");
    int from = 0;
    int at = text.indexOf(terminator, from);
    while (at >= 0) {
        // "a]]>b" becomes the sections "a]]" and ">b"; from then points at the ">" that opens the
        // next section.
        element.appendChild(doc->createCDATASection(text.mid(from, at + 2 - from)));
        from = at + 2;
        at = text.indexOf(terminator, from);
    }
    // Runs for an empty text too, so the element has at least one section.
    element.appendChild(doc->createCDATASection(text.mid(from)));
    return element;
}

void readNodeAttr(const QXmlStreamReader& reader, const QString& name, QString& value)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    // Appends, so a caller reusing value must clear it first.
    if (attributes.hasAttribute(name))
        value += attributes.value(name).toString();
}

void readNodeAttrInt(const QXmlStreamReader& reader, const QString& name, int& value)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    // An attribute that is present but not a number sets value to 0.
    if (attributes.hasAttribute(name))
        value = attributes.value(name).toString().toInt(nullptr, 10);
}

void readNodeString(QXmlStreamReader& reader, const QString& name, QString& value)
{
    // readElementText() expects text only: a child element raises an error on the reader, which
    // the caller can check there.
    if (reader.isStartElement() && reader.name().compare(name, Qt::CaseInsensitive) == 0)
        value += reader.readElementText();
}

QJsonObject getJsonDocObj(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qInfo() << "QJsonParseError:" << error.errorString();
        return QJsonObject();
    }
    // A top-level array is valid JSON, so it yields the empty object without a log line.
    return document.isObject() ? document.object() : QJsonObject();
}

QJsonObject getJsonObj(QJsonObject& obj, const QString& key)
{
    // The member is removed even when it is not an object, so its value is then lost.
    return obj.take(key).toObject();
}

QString getJsonValue(QJsonObject& obj, const QString& key)
{
    return obj.take(key).toString();
}

int getJsonValueInt(QJsonObject& obj, const QString& key)
{
    // No conversion from text: the string "12" gives 0, as does the fractional number 1.5.
    return obj.take(key).toInt();
}

QJsonValue getJsonValueObj(QJsonObject& obj, const QString& key)
{
    const QJsonValue value = obj.take(key);
    // take() returns Undefined for a missing key, for which isNull() is false; mapping it to Null
    // lets callers test just isNull().
    return value.isUndefined() ? QJsonValue() : value;
}
