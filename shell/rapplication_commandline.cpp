#include "shell/rapplication.h"

void RApplication::get_command_para(const QStringList& args)
{
    m_parameters.clear();
    for (const QString& arg : args) {
        const int eq = arg.indexOf(QLatin1Char('='));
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
