-- Live channels and stored files. The program listens to broadcasts and presence on private
-- channels only (no table changes), so no table joins the engine's realtime publication; who
-- may join a private channel is decided by the row rules on realtime.messages below.

-- Whether the caller is one of the two users of the friendship a channel is named after
-- ("plumora-friendship:<id>", the id in lower-case hyphenated form exactly) and it is not removed.
create or replace function plumora_private.is_friendship_channel_member(topic text) returns boolean
language sql stable security definer set search_path = '' as $$
    select topic ~ '^plumora-friendship:[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$'
       and exists (select 1 from plumora_private.friendships f
                   where f.id = substr(topic, length('plumora-friendship:') + 1)::uuid
                     and not f.removed and auth.uid() in (f.user_low, f.user_high));
$$;

-- Only this one of the private schema's functions is for the client roles (their row rules call
-- it); the schema is not exposed, and its tables grant them nothing.
grant usage on schema plumora_private to anon, authenticated;
revoke execute on all functions in schema plumora_private from public, anon, authenticated;
alter default privileges in schema plumora_private revoke execute on functions from public;
grant execute on function plumora_private.is_friendship_channel_member(text) to authenticated;

-- The community channel admits every signed-in user; a friendship's channel its two users.
create policy plumora_channels_receive on realtime.messages for select to authenticated
    using (realtime.topic() = 'plumora-community-chat'
           or plumora_private.is_friendship_channel_member(realtime.topic()));
create policy plumora_channels_send on realtime.messages for insert to authenticated
    with check (realtime.topic() = 'plumora-community-chat'
                or plumora_private.is_friendship_channel_member(realtime.topic()));

-- Avatars are public; feedback attachments private, and taken from guests below "guest/".
insert into storage.buckets (id, name, public) values
    ('avatars', 'avatars', true),
    ('feedback-attachments', 'feedback-attachments', false)
on conflict (id) do update set public = excluded.public;

-- A signed-in user writes, replaces, deletes and reads below the folder named by their id.
create policy plumora_own_folder_read on storage.objects for select to authenticated
    using (bucket_id in ('avatars', 'feedback-attachments')
           and (storage.foldername(name))[1] = auth.uid()::text);
create policy plumora_own_folder_insert on storage.objects for insert to authenticated
    with check (bucket_id in ('avatars', 'feedback-attachments')
                and (storage.foldername(name))[1] = auth.uid()::text);
create policy plumora_own_folder_update on storage.objects for update to authenticated
    using (bucket_id in ('avatars', 'feedback-attachments')
           and (storage.foldername(name))[1] = auth.uid()::text)
    with check (bucket_id in ('avatars', 'feedback-attachments')
                and (storage.foldername(name))[1] = auth.uid()::text);
create policy plumora_own_folder_delete on storage.objects for delete to authenticated
    using (bucket_id in ('avatars', 'feedback-attachments')
           and (storage.foldername(name))[1] = auth.uid()::text);
-- A guest only adds an attachment: nobody without an account replaces or removes another's.
create policy plumora_guest_attachment_insert on storage.objects for insert to anon
    with check (bucket_id = 'feedback-attachments' and (storage.foldername(name))[1] = 'guest');
