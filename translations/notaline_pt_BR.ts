<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Divisor</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Arraste-o para mudar a altura do comentário</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Opções de salvamento</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Comentário</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Comentário de “%1”</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagem</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Imagem de “%1”</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>O comentário de “%1” foi editado.
Salvá-lo antes de continuar?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>Fotos JPEG (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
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
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>comentário editado</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Salvo. A foto tinha outros nomes (links físicos): este nome agora contém o novo arquivo, e os outros nomes mantêm o conteúdo antigo.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>Adicionar ou remover “Edit Notaline” em “Abrir com”</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Usar a descrição</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Salvar também como descrição</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Legendas além do comentário: %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>A foto não tem comentário: o menu da caixa de texto pode usar a descrição dela (Ctrl+Shift+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>A descrição coincide com o comentário.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>A descrição é diferente do comentário.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Salvo, mas o sistema de arquivos dele não mantém a data pedida: os arquivos salvos lá ficam com a data do salvamento</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Salvo, mas o sistema de arquivos dele não mantém o estado somente leitura pedido: os arquivos lá ficam como ele os cria</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Salvo, mas o sistema de arquivos dele não mantém atributos estendidos: o arquivo perdeu os que tinha (etiquetas, classificações)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Salvo, mas o backup não foi feito de novo: o backup antigo foi mantido</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Salvo, mas o sistema de arquivos dele não mantém listas de controle de acesso: o arquivo agora só tem seus bits de permissão</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Salvo, mas o sistema de arquivos dele não mantém os sinalizadores do arquivo: o arquivo perdeu os que tinha (sem dump, sem hora de acesso: o lsattr os mostra)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Salvo, mas o sistema de arquivos dele não mantém listas de controle de acesso: o arquivo agora só tem seus bits de permissão, os do grupo reduzidos ao que a lista dava ao grupo</translation>
    </message>
</context>
</TS>
