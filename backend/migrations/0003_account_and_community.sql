-- The account's database functions: the Fablewisp ID, pets, the wallet link request, and the
-- community chat's send function.

-- The caller's Fablewisp ID, assigned once from the display name with a number counted per
-- name; none for a signed-out caller. The display name is kept beside the ID for the friends
-- who find the user by it.
create or replace function public.ensure_plumora_identity()
returns table (plumora_username text, plumora_discriminator integer)
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := auth.uid();
    chosen_name text;
    assigned public.plumora_identities;
    base text;
    candidate text;
    number integer;
    variant integer := 1;
begin
    if caller is null then
        return;
    end if;
    chosen_name := auth.jwt() -> 'user_metadata' ->> 'display_name';
    if chosen_name is null then
        select p.display_name into chosen_name from public.profiles p where p.id = caller;
    end if;
    select * into assigned from public.plumora_identities i where i.user_id = caller for update;
    if found then
        if coalesce(chosen_name, '') <> '' and assigned.display_name is distinct from chosen_name then
            update public.plumora_identities i set display_name = chosen_name where i.user_id = caller;
        end if;
        return query select assigned.plumora_username, assigned.plumora_discriminator;
        return;
    end if;
    -- A name a friend can type: accents folded away, then only a-z, 0-9, "_", "-" and ".", a
    -- letter first, 3 to 20 characters; "friend" when too little is left.
    base := regexp_replace(regexp_replace(lower(normalize(coalesce(chosen_name, ''), nfkd)), '[^a-z0-9_.-]', '', 'g'),
                           '^[^a-z]+', '');
    base := left(base, 20);
    if char_length(base) < 3 then
        base := 'friend';
    end if;
    candidate := base;
    loop
        -- The first number no holder of the name has, from 1001 up and then from 0.
        select (1001 + step) % 10000 into number from generate_series(0, 9999) step
            where not exists (select 1 from public.plumora_identities i
                              where i.plumora_username = candidate
                                and i.plumora_discriminator = (1001 + step) % 10000)
            order by step limit 1;
        exit when number is not null;
        -- A name whose every number is held gets a numbered variant ("ada_2", "ada_3", ...).
        variant := variant + 1;
        candidate := left(base, 20 - char_length('_' || variant)) || '_' || variant;
    end loop;
    insert into public.plumora_identities (user_id, plumora_username, plumora_discriminator, display_name)
        values (caller, candidate, number, nullif(chosen_name, ''));
    return query select candidate, number;
end;
$$;

-- Counts pets up to ten a day (the day in UTC); pets past the limit are not counted.
create or replace function public.plumora_record_pet(p_pet_count integer default 1)
returns table (out_total_pets bigint, out_daily_pets bigint, out_daily_pet_date date,
               out_daily_limit_reached boolean)
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := auth.uid();
    today date := (now() at time zone 'utc')::date;
    stats public.user_companion_stats;
    counted bigint;
begin
    if caller is null then
        raise exception 'permission denied for function plumora_record_pet' using errcode = '42501';
    end if;
    if p_pet_count < 0 then
        raise exception 'pet count must not be negative';
    end if;
    insert into public.user_companion_stats (user_id) values (caller) on conflict do nothing;
    select * into stats from public.user_companion_stats s where s.user_id = caller for update;
    if stats.daily_pet_date is distinct from today then
        stats.daily_pets := 0;
    end if;
    counted := least(greatest(10 - stats.daily_pets, 0), coalesce(p_pet_count, 1));
    update public.user_companion_stats s
        set total_pets = stats.total_pets + counted, daily_pets = stats.daily_pets + counted,
            daily_pet_date = today, updated_at = now()
        where s.user_id = caller returning * into stats;
    return query select stats.total_pets, stats.daily_pets, stats.daily_pet_date, stats.daily_pets >= 10;
end;
$$;

-- The caller's wallet link request, or none; the table's row rule keeps others' out.
create or replace function public.plumora_get_wallet_link_request(p_request_id uuid)
returns table (request_id uuid, status text, wallet_address text, bridge_error text, expires_at timestamptz,
               completed_at timestamptz)
language sql stable security invoker set search_path = '' as $$
    select w.request_id, w.status, w.wallet_address, w.bridge_error, w.expires_at, w.completed_at
    from public.wallet_link_requests w
    where w.request_id = p_request_id and w.user_id = auth.uid();
$$;

create type public.community_chat_send_result as (
    decision text, retry_after_seconds integer, message_id uuid, message_channel_id text,
    message_author_id uuid, message_body text, message_created_at timestamptz, author_display_name text,
    author_avatar_url text);

-- Stores the message, replays a repeated request id, suppresses a repeat of the same text in the
-- same channel within 30 seconds (answering the earlier message), limits an author to five
-- messages in 30 seconds, and broadcasts the new message on the community channel.
create or replace function public.plumora_send_community_chat_message(p_channel_id text, p_body text,
                                                                      p_client_request_id uuid)
returns public.community_chat_send_result
language plpgsql security definer set search_path = '' as $$
declare
    caller uuid := auth.uid();
    profile public.profiles;
    earlier public.chat_messages;
    message public.chat_messages;
    trimmed text := btrim(coalesce(p_body, ''), E' \t\n\r\f\v');
    freeing timestamptz;
    answer public.community_chat_send_result;
begin
    if caller is null then
        raise exception 'permission denied for function plumora_send_community_chat_message' using errcode = '42501';
    end if;
    select * into profile from public.profiles p where p.id = caller;
    select * into earlier from public.chat_messages m
        where m.author_id = caller and m.client_request_id = p_client_request_id;
    if found then
        return ('idempotent_replay', null, earlier.id, earlier.channel_id, earlier.author_id, earlier.body,
                earlier.created_at, profile.display_name, profile.avatar_url)::public.community_chat_send_result;
    end if;
    if profile.id is null then
        raise exception 'shared chat profile missing';
    end if;
    if p_channel_id is null or p_channel_id not in ('general', 'support') then
        raise exception 'unknown chat channel';
    end if;
    if trimmed = '' then
        raise exception 'chat message is empty';
    end if;
    if char_length(trimmed) > 600 then
        raise exception 'chat message is too long';
    end if;
    select * into earlier from public.chat_messages m
        where m.author_id = caller and m.channel_id = p_channel_id and m.body = trimmed
          and m.created_at > now() - interval '30 seconds'
        order by m.created_at desc limit 1;
    if found then
        return ('duplicate_suppressed',
                greatest(1, ceil(30 - extract(epoch from now() - earlier.created_at)))::integer, earlier.id,
                earlier.channel_id, earlier.author_id, earlier.body, earlier.created_at, profile.display_name,
                profile.avatar_url)::public.community_chat_send_result;
    end if;
    -- The send passes once enough of the recent ones have left the window.
    select m.created_at into freeing from public.chat_messages m
        where m.author_id = caller and m.created_at > now() - interval '30 seconds'
        order by m.created_at desc offset 4 limit 1;
    if found then
        answer.decision := 'rate_limited';
        answer.retry_after_seconds := greatest(1, ceil(30 - extract(epoch from now() - freeing)))::integer;
        return answer;
    end if;
    insert into public.chat_messages (channel_id, author_id, body, client_request_id)
        values (p_channel_id, caller, trimmed, p_client_request_id) returning * into message;
    perform realtime.send(
        jsonb_build_object('message', jsonb_build_object(
            'id', message.id, 'channel_id', message.channel_id, 'author_id', message.author_id,
            'body', message.body, 'created_at', message.created_at,
            'author', jsonb_build_object('id', profile.id, 'display_name', profile.display_name,
                                         'avatar_url', profile.avatar_url))),
        'chat_message_upsert', 'plumora-community-chat', true);
    return ('sent', null, message.id, message.channel_id, message.author_id, message.body, message.created_at,
            profile.display_name, profile.avatar_url)::public.community_chat_send_result;
end;
$$;

revoke all on function public.ensure_plumora_identity() from public, anon, authenticated;
revoke all on function public.plumora_record_pet(integer) from public, anon, authenticated;
revoke all on function public.plumora_get_wallet_link_request(uuid) from public, anon, authenticated;
revoke all on function public.plumora_send_community_chat_message(text, text, uuid) from public, anon, authenticated;
-- A signed-out caller is answered with no ID; the others refuse it outright.
grant execute on function public.ensure_plumora_identity() to anon, authenticated, service_role;
grant execute on function public.plumora_record_pet(integer) to authenticated, service_role;
grant execute on function public.plumora_get_wallet_link_request(uuid) to authenticated, service_role;
grant execute on function public.plumora_send_community_chat_message(text, text, uuid)
    to authenticated, service_role;
