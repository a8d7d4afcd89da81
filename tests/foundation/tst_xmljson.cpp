/*
 * Feeds small XML and JSON texts to the helper functions and checks both the values they give and
 * what they do to their arguments: whether an output is overwritten, appended to or left alone,
 * where a stream reader stands afterwards, and which members are taken out of a JSON object. CDATA
 * output is read back by python3's minidom as well as by Qt, so that it is not judged by Qt's own
 * parser alone.
 */
#include "foundation/xmljson.h"

#include "childprogram.h"
#include "logcapture.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// DOM nodes are reference-counted, so the returned element and its children stay usable after doc
// has gone out of scope.
QDomElement parseRoot(const QString& xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc.documentElement();
}

// The text content of the document element, as python3's minidom reads it.
QString textByMinidom(const QByteArray& xml, bool* ok)
{
    // Joining the data of all child nodes puts text back together that was split over several
    // CDATA sections. A child element has no data and makes the script fail. Writing to the byte
    // buffer keeps the result UTF-8 whatever the locale.
    const QString script = "import sys, xml.dom.minidom as m\n"
                           "d = m.parseString(sys.argv[1].encode('utf-8'))\n"
                           "e = d.documentElement\n"
                           "sys.stdout.buffer.write((e.tagName + '|' + ''.join("
                           "n.data for n in e.childNodes)).encode('utf-8'))\n";
    const ChildResult r = runChild("python3", { "-c", script, QString::fromUtf8(xml) });
    *ok = r.started && r.exitCode == 0;
    // Prints python's own message, since the caller sees just an empty text and ok being false.
    if (!*ok)
        qWarning() << r.standardError;
    return QString::fromUtf8(r.standardOutput);
}

} // namespace

class TestXmlJson : public QObject
{
    Q_OBJECT

private slots:
    void domReads();
    void domAttributes_data();
    void domAttributes();
    void streamReads();
    void cdataElement_data();
    void cdataElement();
    void jsonTakesMembers();
    void jsonDocument();
};

void TestXmlJson::domReads()
{
    const QDomElement root = parseRoot("<root><Title><![CDATA[a<b]]></Title><desc>plain</desc>"
                                       "<desc>second</desc></root>");
    // Tag names are compared without regard to case, and the next line shows that spaces around
    // the name are dropped too. Of the two desc elements the first one counts.
    QCOMPARE(readDomSubNodeValue(root, "title"), QString("a<b"));
    QCOMPARE(getCDATAContent(root, " TITLE "), QString("a<b"));
    QCOMPARE(readDomSubNodeValue(root, "desc"), QString("plain"));
    QCOMPARE(readDomSubNodeValue(root, "missing"), QString());
    QCOMPARE(readDomSubNodeValue(root, ""), QString());

    QDomNode node = root;
    QVERIFY(getSubNode(root, "DESC", node));
    QCOMPARE(node.toElement().text(), QString("plain"));
    // Starts as root to show that a failed search leaves the caller's node unchanged.
    QDomNode untouched = root;
    QVERIFY(!getSubNode(root, "none", untouched));
    QCOMPARE(untouched, QDomNode(root));
}

void TestXmlJson::domAttributes_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer");
    QTest::addColumn<float>("real");
    QTest::newRow("number") << "n"
                            << "42" << 42 << 42.0f;
    // The text comes back without its spaces. As an integer 7.5 does not convert and gives 0,
    // while as a float it gives 7.5.
    QTest::newRow("padded") << "pad"
                            << "7.5" << 0 << 7.5f;
    QTest::newRow("word") << "w"
                          << "abc" << 0 << 0.0f;
    QTest::newRow("missing") << "none"
                             << "" << 0 << 0.0f;
}

void TestXmlJson::domAttributes()
{
    QFETCH(QString, attribute);
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(float, real);
    const QDomElement root = parseRoot("<r n=\"42\" pad=\"  7.5 \" w=\"abc\"/>");
    // The three outputs start with values that no row expects, so a missing attribute must
    // overwrite them with an empty text or 0. The stream functions tested further down leave
    // theirs alone instead.
    QString value = "old";
    readDomAttr(root, attribute, value);
    QCOMPARE(value, text);
    QCOMPARE(getDomAttribute(root, attribute), text);
    int i = -1;
    readDomAttrInt(root, attribute, i);
    QCOMPARE(i, integer);
    float f = -1;
    readDomAttrFloat(root, attribute, f);
    QCOMPARE(f, real);
}

void TestXmlJson::streamReads()
{
    QXmlStreamReader reader("<list><Item id=\"5\" name=\"x\">text<b/>more</Item><next/></list>");
    QVERIFY(reader.readNextStartElement()); // list
    QVERIFY(reader.readNextStartElement()); // Item
    QString name = "a";
    // The attribute is added to what the string holds: a becomes ax, and the second call makes it
    // axx.
    readNodeAttr(reader, "name", name);
    readNodeAttr(reader, "name", name);
    QCOMPARE(name, QString("axx"));
    readNodeAttr(reader, "NAME", name); // exact names only
    QCOMPARE(name, QString("axx"));
    int id = -1;
    // A missing attribute leaves the number as it was.
    readNodeAttrInt(reader, "missing", id);
    QCOMPARE(id, -1);
    readNodeAttrInt(reader, "id", id);
    QCOMPARE(id, 5);

    QString text;
    // The name does not match the current element, so the text stays empty and the reader does not
    // move; the next call can still read that element.
    readNodeString(reader, "other", text);
    QCOMPARE(text, QString());
    QVERIFY(reader.isStartElement());
    // A child element inside is an error of the default mode: the text up to
    // it is given and the reader stops.
    readNodeString(reader, "ITEM", text);
    QCOMPARE(text, QString("text"));

    // A second reader is needed because the first one is now in its error state and reads no
    // further.
    QXmlStreamReader simple("<a><Name>joe</Name><z/></a>");
    simple.readNextStartElement();
    simple.readNextStartElement();
    QString who = ">";
    readNodeString(simple, "name", who);
    QCOMPARE(who, QString(">joe"));
    // The read stops on the end tag of Name, so the next search for a start element finds its
    // sibling z.
    QVERIFY(simple.isEndElement());
    QVERIFY(simple.readNextStartElement());
    QCOMPARE(simple.name().toString(), QString("z"));
}

void TestXmlJson::cdataElement_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("less-than") << "a<b & c";
    // A CDATA section ends at the first ]]>, so a text that contains it cannot be written as one
    // section and has to be split.
    QTest::newRow("terminator") << "a<b]]>c";
    QTest::newRow("terminators") << "]]>]]>x]]]>";
    QTest::newRow("empty") << "";
    QTest::newRow("unicode") << "Grüße 日本";
}

void TestXmlJson::cdataElement()
{
    QFETCH(QString, text);
    QDomDocument doc;
    QDomElement note = setCDATAElement(&doc, "note", text);
    // The element belongs to doc but is not yet in its tree; the caller puts it there.
    QVERIFY(note.parentNode().isNull());
    doc.appendChild(note);
    // An indent of -1 adds no white space, so the output holds the text and nothing more.
    const QByteArray xml = doc.toByteArray(-1);
    // A text with the terminator is left out here, since it cannot appear unbroken in the output;
    // the two parsers below check it.
    if (!text.contains("]]>"))
        QVERIFY2(xml.contains("<![CDATA[" + text.toUtf8() + "]]>"), xml.constData());
    bool ok = false;
    // Has to come before the check of ok, which this call sets.
    QCOMPARE(textByMinidom(xml, &ok), "note|" + text);
    QVERIFY(ok);
    QDomDocument back;
    QVERIFY(back.setContent(xml));
    QCOMPARE(back.documentElement().text(), text);
}

void TestXmlJson::jsonTakesMembers()
{
    // Each getter takes the member out of obj, so a second read of the same key gives the empty
    // value of its type.
    QJsonObject obj = getJsonDocObj(R"({"s":"text","n":7,"o":{"k":1},"v":[1,2],"num":3})");
    QCOMPARE(getJsonValue(obj, "s"), QString("text"));
    QVERIFY(!obj.contains("s"));
    QCOMPARE(getJsonValue(obj, "s"), QString());
    // Gives an empty text for the number 3, yet the member is taken all the same, or obj would not
    // be empty at the end.
    QCOMPARE(getJsonValue(obj, "num"), QString()); // not a string
    QCOMPARE(getJsonValueInt(obj, "n"), 7);
    QCOMPARE(getJsonValueInt(obj, "n"), 0);
    QCOMPARE(getJsonObj(obj, "o").value("k").toInt(), 1);
    QVERIFY(getJsonObj(obj, "o").isEmpty());
    QCOMPARE(getJsonValueObj(obj, "v").toArray().size(), 2);
    QVERIFY(getJsonValueObj(obj, "v").isNull());
    QVERIFY(obj.isEmpty());
}

void TestXmlJson::jsonDocument()
{
    LogCapture log;
    // An array is valid JSON but no object, so the result is empty and nothing is logged; the
    // broken text below logs one message.
    QVERIFY(getJsonDocObj("[1,2]").isEmpty());
    QVERIFY(log.messages().isEmpty());
    QVERIFY(getJsonDocObj(R"({"a": 1, "b":)").isEmpty());
    QCOMPARE(log.messages(QtInfoMsg).size(), 1);
    QVERIFY(log.messages(QtInfoMsg).first().startsWith("QJsonParseError: \""));
    QCOMPARE(getJsonDocObj(R"({"ü":"日本"})").value("ü").toString(), QString("日本"));
}

QTEST_GUILESS_MAIN(TestXmlJson)
#include "tst_xmljson.moc"
