/*
 * Holds the texts of one recent project, filled in by RProjectDB::LoadRecentProjList().
 */
#include "media/rrecentproject.h"

RRecentProject::RRecentProject(QObject* parent)
    : QObject(parent)
{ }

RRecentProject::~RRecentProject() = default;
