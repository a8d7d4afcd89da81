/*
 * Typed access to a key-value store held by an agent: the typed getters hand it a key and the
 * default as text, then parse the text that comes back, and the setters pass their values to the
 * same agent. Defaults therefore go through the same text form and parser as stored values. The
 * save_ functions forward to their config_set_ counterparts, so a change there reaches both.
 */
#include "foundation/config.h"

#include "foundation/configvalues_p.h"
#include "foundation/dllglobal.h"
#include "foundation/rconfigagent.h"

#include <cstdlib>
#include <cstring>

namespace cv = reelkit::configvalues;

// An empty name falls back to profile.db. Members initialise in declaration order, so m_fileName
// has to be declared ahead of m_agent, which is looked up by it.
Config::Config(const QString& file)
    : QObject(DllGlobal::gloablObj)
    , m_fileName(file.isEmpty() ? QStringLiteral("profile.db") : file)
    , m_agent(RConfigAgent::get_agent(m_fileName))
{ }

Config::~Config() = default;

void Config::clean_agent()
{
    RConfigAgent::clean_registry();
}

bool Config::config_get_bool(const QString& key, bool def)
{
    return cv::parseBool(m_agent->get_value(key, cv::boolText(def)));
}

// The caller owns the result and must release it with free(), not delete. A null def counts as
// empty text, and null comes back only when malloc fails. The extra byte copies QByteArray's
// terminating zero: a text of 5 UTF-8 bytes allocates 6.
char* Config::config_get_char(const QString& key, const char* def)
{
    const QByteArray bytes = m_agent->get_value(key, QString::fromUtf8(def ? def : "")).toUtf8();
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(bytes.size()) + 1));
    if (copy)
        std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return copy;
}

QString Config::config_get_string(const QString& key, const QString& def)
{
    return m_agent->get_value(key, def);
}

QString Config::config_get_qstring(const QString& key, const QString& def)
{
    return config_get_string(key, def);
}

qint64 Config::config_get_int(const QString& key, qint64 def)
{
    return cv::parseInt32(m_agent->get_value(key, cv::int32Text(def)));
}

quint64 Config::config_get_uint(const QString& key, quint64 def)
{
    return cv::parseUInt32(m_agent->get_value(key, cv::uint32Text(def)));
}

double Config::config_get_double(const QString& key, double def)
{
    return cv::parseFloat(m_agent->get_value(key, cv::floatText(def)));
}

// An invalid def turns into empty text, which parses back to an invalid date. Text that does not
// match the format also gives an invalid date, not def.
QDate Config::config_get_date(const QString& key, const QDate& def)
{
    return QDate::fromString(
        m_agent->get_value(key, def.toString(cv::kDateFormat)), cv::kDateFormat);
}

QDateTime Config::config_get_datetime(const QString& key, const QDateTime& def)
{
    return QDateTime::fromString(
        m_agent->get_value(key, def.toString(cv::kDateTimeFormat)), cv::kDateTimeFormat);
}

QTime Config::config_get_time(const QString& key, const QTime& def)
{
    return QTime::fromString(
        m_agent->get_value(key, def.toString(cv::kTimeFormat)), cv::kTimeFormat);
}

void Config::config_set_bool(const QString& key, bool value)
{
    m_agent->save_value(key, cv::boolText(value));
}

void Config::save_bool(const QString& key, bool value)
{
    config_set_bool(key, value);
}

void Config::config_set_string(const QString& key, const QString& value)
{
    m_agent->save_value(key, value);
}

void Config::save_string(const QString& key, const QString& value)
{
    config_set_string(key, value);
}

// Takes int although config_get_int returns qint64, so a wider argument is narrowed before it gets
// here. The number is passed on unformatted, while config_set_bool passes text.
void Config::config_set_int(const QString& key, int value)
{
    m_agent->save_value(key, value);
}

void Config::save_int(const QString& key, int value)
{
    config_set_int(key, value);
}

void Config::config_set_uint(const QString& key, unsigned int value)
{
    m_agent->save_value(key, value);
}

void Config::save_uint(const QString& key, unsigned int value)
{
    config_set_uint(key, value);
}

void Config::config_set_double(const QString& key, double value)
{
    m_agent->save_value(key, value);
}

void Config::save_double(const QString& key, double value)
{
    config_set_double(key, value);
}

void Config::config_set_float(const QString& key, float value)
{
    m_agent->save_value(key, value);
}

void Config::save_float(const QString& key, float value)
{
    config_set_float(key, value);
}

void Config::config_set_date(const QString& key, const QDate& value)
{
    m_agent->save_value(key, value.toString(cv::kDateFormat));
}

void Config::config_set_datetime(const QString& key, const QDateTime& value)
{
    m_agent->save_value(key, value.toString(cv::kDateTimeFormat));
}

void Config::config_set_time(const QString& key, const QTime& value)
{
    m_agent->save_value(key, value.toString(cv::kTimeFormat));
}

// Passes the variant on as it is: a QDate given here skips kDateFormat, so use config_set_date for
// dates that config_get_date is to read.
void Config::config_set_data(const QString& key, const QVariant& value)
{
    m_agent->save_value(key, value);
}

void Config::save_data(const QString& key, const QVariant& value)
{
    config_set_data(key, value);
}
