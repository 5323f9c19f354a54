<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>分隔条</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>拖动以更改注释的高度</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>保存选项</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>“%1”的注释</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>“%1”的图像</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>“%1”的注释已被编辑。
继续之前是否保存？</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>JPEG 照片 (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>显示图片</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>保留日期</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>只读</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>已注册应用程序</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>已取消注册应用程序</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>不是 JPEG 文件</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>注释已编辑</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>已保存。这张照片还有其他名称（硬链接）：此名称现在指向新文件，其他名称仍保留旧内容。</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>在“打开方式”中添加或移除“Edit Notaline”</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>使用描述</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>同时保存为描述</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>注释之外的说明文字：%1。</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>这张照片没有注释：文本框的菜单可以采用其描述 (Ctrl+Shift+D)。</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>描述与注释一致。</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>描述与注释不同。</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>已保存，但其文件系统不保留所要求的日期：保存在那里的文件使用保存时的日期</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>已保存，但其文件系统不保留所要求的只读状态：那里的文件保持文件系统创建时的状态</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>已保存，但其文件系统不保留扩展属性：文件丢失了原有的扩展属性（标签、评分）</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>已保存，但未重新制作备份：保留了旧的备份</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>已保存，但其文件系统不保留访问控制列表：文件现在只有权限位</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>已保存，但其文件系统不保留文件的标志：文件丢失了原有的标志（不转储、不记录访问时间：lsattr 可显示）</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>已保存，但其文件系统不保留访问控制列表：文件现在只有权限位，其组的权限已缩小到列表给该组的权限</translation>
    </message>
</context>
</TS>
