import { describe, expect, it } from 'vitest'
import { defineAggregate } from './define-aggregate'
import { defineQuery } from './define-query'

describe('a defined read', () => {
  it('derives the backend select list and the mirror embeds from one definition', () => {
    const query = defineQuery('enrollments', {
      columns: ['id', 'student_id'],
      embeds: {
        students: { table: 'students', one: 'student_id', columns: ['first_name'] },
        classes: {
          table: 'classes',
          one: 'class_id',
          embeds: { teachers: { table: 'teachers', one: 'teacher_id', columns: ['full_name'] } },
        },
      },
      order: { column: 'created_at', ascending: false },
    })
    expect(query.select).toBe('id, student_id, students(first_name), classes(*, teachers(full_name))')
    expect(query.embeds).toEqual([
      {
        key: 'students',
        table: 'students',
        cardinality: 'one',
        localKey: 'student_id',
        foreignKey: undefined,
        select: ['first_name'],
        embeds: undefined,
      },
      {
        key: 'classes',
        table: 'classes',
        cardinality: 'one',
        localKey: 'class_id',
        foreignKey: undefined,
        select: undefined,
        embeds: [
          {
            key: 'teachers',
            table: 'teachers',
            cardinality: 'one',
            localKey: 'teacher_id',
            foreignKey: undefined,
            select: ['full_name'],
            embeds: undefined,
          },
        ],
      },
    ])
    expect(query.order).toEqual({ column: 'created_at', ascending: false })
  })

  it('keeps nested members through a projected record, names an aliased relation, and reads many', () => {
    const query = defineQuery('classes', {
      columns: ['id'],
      embeds: {
        pupils: {
          table: 'enrollments',
          many: 'class_id',
          columns: ['id'],
          embeds: { students: { table: 'students', one: 'student_id', columns: ['last_name'] } },
        },
      },
    })
    expect(query.select).toBe('id, pupils:enrollments(id, students(last_name))')
    expect(query.embeds?.[0]).toMatchObject({ cardinality: 'many', foreignKey: 'class_id', select: ['id', 'students'] })
  })

  it('reads whole rows without embeds when nothing is chosen', () => {
    expect(defineQuery('terms')).toEqual({ kind: 'terms', select: '*', embeds: undefined, order: undefined })
  })
})

describe('a defined figure', () => {
  it('derives the backend aggregate select list', () => {
    const figure = defineAggregate('payments', {
      groupBy: ['student_id'],
      measures: { paid: { sum: 'amount' }, payments: { count: true } },
    })
    expect(figure.select).toBe('student_id, paid:amount.sum(), payments:count()')
    expect(figure.groupBy).toEqual(['student_id'])
  })
})
