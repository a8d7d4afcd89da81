/*
 * Fills the switch map from the raw arguments and lets the host ask it whether to start normally.
 * The constructor calls get_command_para once, so the lookups answer from stored data afterwards.
 * check_parameter acts on the switches itself, storing a language or showing the crash report
 * before it returns false.
 */
#include "shell/rapplication.h"

#include "foundation/rsettings.h"

void RApplication::get_command_para(const QStringList& args)
{
    m_parameters.clear();
    for (const QString& arg : args) {
        const int eq = arg.indexOf(QLatin1Char('='));
        // Only the first "=" splits: "--a=b=c" stores "b=c" under "--a". A repeated key keeps its
        // last value.
        if (eq >= 0)
            m_parameters.insert(arg.left(eq).trimmed(), arg.mid(eq + 1).trimmed());
        else if (arg.startsWith(QLatin1String("--")))
            m_parameters.insert(arg, arg);
    }
}

QStringList RApplication::getArguments()
{
    return m_arguments;
}

int RApplication::para_count()
{
    return m_arguments.size();
}

QStringList RApplication::parameters() const
{
    return m_parameters.keys();
}

QString RApplication::get_parameter(const QString& key)
{
    return m_parameters.value(key);
}

bool RApplication::has_parameter(const QString& key)
{
    return m_parameters.contains(key);
}

bool RApplication::check_parameter()
{
    const QString languageSwitch = QStringLiteral("--language");
    if (has_parameter(languageSwitch)) {
        // An installer passes the switch first and the language as the next
        // word; as "--language=Name" the map holds the name.
        QString name = get_parameter(languageSwitch);
        if (m_arguments.size() > 2)
            name = m_arguments.at(2);
        // A bare "prog --language" still holds the switch as its own value here; "English" has no
        // table row, so en.qm is stored.
        if (name == languageSwitch)
            name = QStringLiteral("English");
        get_app_settings()->set_lang(get_setup_lang(name));
        return false;
    }
    if (has_parameter(QStringLiteral("--fix-appdata")))
        return true;
    if (!has_parameter(QStringLiteral("--crash")))
        return true;
    // The crash report is styled like the program.
    setMainQss({ QStringLiteral(":/rav.qss"), QStringLiteral(":/main.qss") });
    slotCrashed();
    return false;
}
