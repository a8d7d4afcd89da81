<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ApplicationTab</name>
    <message>
        <source>Language of the program: %1</source>
        <translation>Sprache des Programms: %1</translation>
    </message>
    <message>
        <source>Open a file</source>
        <translation>Eine Datei öffnen</translation>
    </message>
    <message>
        <source>Save the project</source>
        <translation>Das Projekt speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Switch theme</source>
        <translation>Design wechseln</translation>
    </message>
    <message>
        <source>CPU: measuring...</source>
        <translation>Prozessor: wird gemessen …</translation>
    </message>
    <message>
        <source>CPU: %1 %   Free memory: %2 MiB</source>
        <translation>Prozessor: %1 %   Freier Speicher: %2 MiB</translation>
    </message>
</context>
</TS>
