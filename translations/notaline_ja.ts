<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>区切り線</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>ドラッグしてコメント欄の高さを変更します</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>保存のオプション</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>コメント</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>「%1」のコメント</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>「%1」の画像</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>「%1」のコメントが編集されています。
続ける前に保存しますか？</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>JPEG 写真 (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>画像を表示</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>バックアップ</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>日付を保持</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>読み取り専用</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>アプリケーションを登録しました</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>アプリケーションの登録を解除しました</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>JPEG ファイルではありません</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>コメント編集済み</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>保存しました。この写真には別の名前（ハードリンク）がありました。この名前は新しいファイルを指し、ほかの名前は古い内容のままです。</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>「アプリケーションで開く」の「Edit Notaline」を追加または削除</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>説明を使う</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>説明としても保存</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>コメント以外のキャプション: %1。</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>この写真にはコメントがありません。テキスト欄のメニューで説明を取り込めます (Ctrl+Shift+D)。</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>説明はコメントと一致しています。</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>説明はコメントと異なります。</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>保存しましたが、このファイルシステムは指定された日付を保持しません。ここに保存したファイルは保存した日時になります</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>保存しましたが、このファイルシステムは指定された読み取り専用の状態を保持しません。ここのファイルはファイルシステムが作るとおりになります</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>保存しましたが、このファイルシステムは拡張属性を保持しません。ファイルは持っていた拡張属性 (タグ、評価) を失いました</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>保存しましたが、バックアップは作り直していません。以前のバックアップをそのまま残しました</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>保存しましたが、このファイルシステムはアクセス制御リストを保持しません。ファイルには今はパーミッションビットだけがあります</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>保存しましたが、このファイルシステムはファイルのフラグを保持しません。ファイルは持っていたフラグ (ダンプなし、アクセス時刻なしなど。lsattr で表示) を失いました</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>保存しましたが、このファイルシステムはアクセス制御リストを保持しません。ファイルには今はパーミッションビットだけがあり、グループのビットはリストがグループに与えていた範囲に狭められました</translation>
    </message>
</context>
</TS>
