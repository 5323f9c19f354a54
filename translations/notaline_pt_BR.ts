<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Ver imagem</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Manter data</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Somente leitura</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Aplicativo registrado</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Registro do aplicativo removido</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>Não é um arquivo JPEG</translation>
    </message>
</context>
</TS>
