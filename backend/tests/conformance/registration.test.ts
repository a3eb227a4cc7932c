// A school registered while e-mail confirmation is on: the client never reaches the registration
// operation (it has no session yet), so confirming the address creates the school and its
// administrator from the sign-up's metadata, once.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend, type Backend } from './support/backend.ts';

describe('registration confirmed by e-mail', () => {
  let backend: Backend;

  before(async () => {
    backend = await startBackend(['--email-confirmation', 'on']);
  });

  after(async () => {
    await backend?.stop();
  });

  async function signUpAndConfirm(email: string, data: Record<string, unknown>) {
    const { error } = await backend.client().auth.signUp({ email, password: 'long-enough-1', options: { data } });
    assert.equal(error, null);
    const link = backend.mail().find((m) => m.to === email && m.type === 'signup')!.link;
    const reply = await fetch(link, { redirect: 'manual' });
    assert.equal(reply.status, 303);
    return backend
      .db()
      .prepare('SELECT p.role, p.full_name, s.name FROM profiles p JOIN schools s ON s.id = p.school_id JOIN auth_users u ON u.id = p.id WHERE u.email = ?')
      .get(email) as { role: string; full_name: string | null; name: string } | undefined;
  }

  it('creates the named school with the new account as its administrator', async () => {
    const row = await signUpAndConfirm('head@lycee.example', { full_name: ' Awa Diop ', school_name: '  Lycée Ndjo ' });
    assert.deepEqual({ ...row }, { role: 'admin', full_name: 'Awa Diop', name: 'Lycée Ndjo' });
  });

  it('creates nothing for a sign-up that named no school', async () => {
    assert.equal(await signUpAndConfirm('parent@home.example', { full_name: 'Ben' }), undefined);
    assert.equal(await signUpAndConfirm('blank@home.example', { school_name: '   ' }), undefined);
  });
});
